#!/usr/bin/env bash
# The real window, end to end: runs SCRIPT headless for the expected dumps, then starts
# marquee in a window on a private Xvfb display, types the same keys with xdotool stage
# by stage, and compares a screenshot of the window with each dump (shot_compare). Also
# checks that closing the window is answered like Esc (the program stays and asks), that
# a letterboxed window shows the same picture, and that F11 never reaches the program.
#
#   run_window_test.sh MARQUEE SHOT_COMPARE X11_CLOSE_REQUEST SCRIPT [RENDERER]
#
# RENDERER is the window's --renderer (its default when not given).
# Exit status 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. On a
# failure the screenshots stay in the folder it names.
set -u
. "$(dirname "$(readlink -f "$0")")/window_steps.sh"
marquee=$(readlink -f "$1")
shot_compare=$(readlink -f "$2")
close_request=$(readlink -f "$3")
script=$(readlink -f "$4")
renderer=()
[ -n "${5:-}" ] && renderer=(--renderer "$5")

for tool in Xvfb xdotool import; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIPPED: $tool is not installed (apt-get install xvfb xdotool imagemagick)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
keep=0
trap cleanup EXIT

# The expected screens, from the headless run of the same keys. Both runs are on the VGA,
# whose text cursor shot_compare draws.
mkdir -p "$work/headless" "$work/dumps" "$work/window"
( cd "$work/headless" && "$marquee" --adapter vga --headless --script "$script" --dump-dir "$work/dumps" \
    --drive "D=$work/headless" > "$work/headless.log" 2>&1 ) ||
  { cat "$work/headless.log"; fail "the headless run failed"; }

# A private X display. Xvfb chooses a free number itself (-displayfd), so window tests
# running at the same time never share one.
number_file="$work/display"
# -noreset: the server would reset when its last client leaves (the probe below), and
# turn away a client that connects meanwhile.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$number_file" > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 100); do
  n=$(head -1 "$number_file" 2> /dev/null)
  if [ -n "$n" ] && DISPLAY=":$n" xdotool getdisplaygeometry > /dev/null 2>&1; then
    display=":$n"
    break
  fi
  kill -0 "$xvfb_pid" 2> /dev/null || break
  sleep 0.1
done
[ -n "$display" ] || fail "could not start Xvfb"
export DISPLAY=$display

( cd "$work/window" && exec "$marquee" --adapter vga --scale 1 "${renderer[@]}" --drive "D=$work/window" > "$work/window/log" 2>&1 ) &
app_pid=$!
wait_for_window


expect_screen title 6
xdotool key Up  # ends the title, as in the script
expect_screen start 30
xdotool type --delay 80 "Hello World"
xdotool key Return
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
xdotool key F11
sleep 1
xdotool key F11
sleep 1
expect_screen display 5

kill "$app_pid"
wait "$app_pid" 2> /dev/null
app_pid=
echo "passed"
