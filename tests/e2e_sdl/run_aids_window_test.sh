#!/usr/bin/env bash
# The reading aids and the vertical flip in a real window: runs SCRIPT headless for the
# expected pictures, starts marquee with --reading-aids
# --flip-vertical on the X display in DISPLAY, types the same keys, and compares the
# window with the aids picture; after F9 (the aids off) with the plain one.
#
#   run_aids_window_test.sh MARQUEE SHOT_COMPARE X11_CAPTURE SCRIPT [RENDERER]
#   (under tests/support/run_in_xvfb.sh)
#
# RENDERER is the window's --renderer (its default when not given). The editor's screens
# on the way are waited for upside down as well, before each next key. Exit status 77
# (skipped) when xdotool is missing.
set -u
. "$(dirname "$(readlink -f "$0")")/window_steps.sh"
marquee=$(readlink -f "$1")
shot_compare=$(readlink -f "$2")
x11_capture=$(readlink -f "$3")
script=$(readlink -f "$4")
renderer=()
[ -n "${5:-}" ] && renderer=(--renderer "$5")
for tool in xdotool; do
  command -v "$tool" > /dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
app_pid=
keep=0
trap cleanup EXIT

mkdir -p "$work/headless" "$work/dumps" "$work/window"
( cd "$work/headless" && "$marquee" --headless --script "$script" --dump-dir "$work/dumps" \
    --drive "D=$work/headless" > "$work/headless.log" 2>&1 ) ||
  { cat "$work/headless.log"; fail "the headless run failed"; }
# What the window must show: each screen upside down, the text screens drawn as on the
# default machine's adapter.
compare_options=(--flip --adapter ega)

# The display's text as the machine draws it (--text pixels), to compare with the dumps.
( cd "$work/window" && exec "$marquee" --scale 1 "${renderer[@]}" --reading-aids --flip-vertical --text pixels \
    --drive "D=$work/window" > "$work/window/log" 2>&1 ) &
app_pid=$!
wait_for_window

expect_screen title
xdotool key Up  # ends the title, as in the script
expect_screen start
# No more keys at a time than the keyboard's buffer holds (15) before the screen shows
# the program has taken them: a program held up (a sanitizer build on a loaded machine)
# would lose the rest to the buffer's limit, with a beep, as the PC did.
xdotool type --delay 80 "Good evening"
expect_screen greeting
xdotool type --delay 80 ", and"
xdotool key Return
expect_screen entered
xdotool type --delay 80 "welcome to t"
expect_screen welcome
xdotool type --delay 80 "he show."
xdotool key F3
expect_screen fill_aids
# F9 is the window's: the aids go, and the display still waits for the go (had F9
# reached the program, it would have started scrolling).
xdotool key F9
expect_screen fill
xdotool key F9
expect_screen fill_aids
echo "passed"
