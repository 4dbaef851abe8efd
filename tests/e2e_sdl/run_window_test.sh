#!/usr/bin/env bash
# The real window, end to end: runs SCRIPT headless for the expected dumps, then starts
# marquee in a window on a private Xvfb display (tests/support/run_in_xvfb.sh), types the
# same keys with xdotool stage by stage (the characters it types that the keyboard lacks
# given keys first, x11_keysyms), and compares a picture of the window
# (x11_capture) with each dump (shot_compare). Also checks that closing the window is
# answered like Esc (the program stays and asks), that a letterboxed window shows the same
# picture, and that F11 never reaches the program.
#
#   run_window_test.sh MARQUEE SHOT_COMPARE X11_CAPTURE X11_CLOSE_REQUEST X11_KEYSYMS RUN_IN_XVFB
#                      SCRIPT [RENDERER]
#
# RENDERER is the window's --renderer (its default when not given). Exit status 77
# (skipped) when Xvfb or xdotool is missing. On a failure the pictures stay in the folder
# it names.
set -u
. "$(dirname "$(readlink -f "$0")")/window_steps.sh"
if [ -z "${WINDOW_TEST_DISPLAY:-}" ]; then
  for tool in Xvfb xdotool; do
    if ! command -v "$tool" > /dev/null; then
      echo "SKIPPED: $tool is not installed (apt-get install xvfb xdotool)"
      exit 77
    fi
  done
  WINDOW_TEST_DISPLAY=1 exec "$(readlink -f "$6")" "$0" "$@"
fi
marquee=$(readlink -f "$1")
shot_compare=$(readlink -f "$2")
x11_capture=$(readlink -f "$3")
close_request=$(readlink -f "$4")
keysyms=$(readlink -f "$5")
script=$(readlink -f "$7")
renderer=()
[ -n "${8:-}" ] && renderer=(--renderer "$8")

work=$(mktemp -d)
app_pid=
keep=0
trap cleanup EXIT

# The expected screens, from the headless run of the same keys. Both runs are on the VGA,
# whose text cursor shot_compare draws.
mkdir -p "$work/headless" "$work/dumps" "$work/window"
( cd "$work/headless" && "$marquee" --adapter vga --headless --script "$script" --dump-dir "$work/dumps" \
    --drive "D=$work/headless" > "$work/headless.log" 2>&1 ) ||
  { cat "$work/headless.log"; fail "the headless run failed"; }

# The script's "é" is no key of the US keyboard: it gets one before the program starts.
"$keysyms" "é" || fail "the keyboard mapping could not be given é"

# The display's text as the machine draws it (--text pixels), to compare with the dump.
( cd "$work/window" && exec "$marquee" --adapter vga --scale 1 "${renderer[@]}" --text pixels --drive "D=$work/window" > "$work/window/log" 2>&1 ) &
app_pid=$!
wait_for_window

expect_screen title
xdotool key Up  # ends the title, as in the script
expect_screen start
xdotool type --delay 80 "Hello World"
xdotool key Return
expect_screen entered
xdotool type --delay 80 "é(2)"
expect_screen typed

"$close_request" "$window" || fail "could not send the close request"
expect_screen question
kill -0 "$app_pid" 2> /dev/null || fail "closing the window ended the program"
xdotool key Escape
expect_screen again

xdotool key F3
expect_screen display
# Wider than 4:3: the same picture between black bars.
xdotool windowsize "$window" 960 480
expect_screen display
# F11 is the window's own: in and out of fullscreen, and the display must still be
# waiting (had F11 reached the program, it would have started scrolling). Without a
# window manager fullscreen itself cannot be seen, so only the way back is compared.
# (That F11 never reaches the program is the key translation's to show, tests/sdl.)
xdotool key F11
xdotool key F11
expect_screen display

kill "$app_pid"
wait "$app_pid" 2> /dev/null
app_pid=
echo "passed"
