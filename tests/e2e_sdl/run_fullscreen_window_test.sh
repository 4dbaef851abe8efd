#!/usr/bin/env bash
# Fullscreen where no window manager runs (a bare X server, as kiosk rigs run): starts
# marquee with --fullscreen on the X display in DISPLAY (run_in_xvfb.sh starts none),
# and checks that the window covers the whole screen and that the picture fills it
# (the largest centred 4:3 box, black bars beside it); that F11 brings the window back
# to the size and place it opened at, and F11 again covers the screen once more. The
# pictures are compared with the headless dumps of the same keys.
#
#   run_fullscreen_window_test.sh MARQUEE SHOT_COMPARE X11_CAPTURE SCRIPT [RENDERER]
#   (under tests/support/run_in_xvfb.sh, best with XVFB_SCREEN=1920x1080x24)
#
# RENDERER is the window's --renderer (its default when not given). Exit status 77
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
compare_options=(--adapter ega)

read -r screen_w screen_h < <(xdotool getdisplaygeometry)
# --scale 1 opens 640 x 480, centred on the screen.
windowed="$(( (screen_w - 640) / 2 )) $(( (screen_h - 480) / 2 )) 640 480"
full="0 0 $screen_w $screen_h"

# Waits until the window stands at "X Y WIDTH HEIGHT" on the screen (the X server's word,
# not the program's), for at most 10 s.
expect_place() {
  local want=$1 what=$2 got deadline
  deadline=$(($(date +%s) + 10))
  while :; do
    got=
    find_window && got=$(xdotool getwindowgeometry --shell "$window" 2> /dev/null |
            awk -F= '{v[$1] = $2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}')
    [ "$got" = "$want" ] && { echo "window $what: $got"; return 0; }
    [ "$(date +%s)" -ge "$deadline" ] && fail "the window is at $got, not $what ($want)"
    sleep 0.1
  done
}

# The display's text as the machine draws it (--text pixels), to compare with the dump.
( cd "$work/window" && exec "$marquee" --scale 1 --fullscreen "${renderer[@]}" --text pixels \
    --drive "D=$work/window" > "$work/window/log" 2>&1 ) &
app_pid=$!
wait_for_window
expect_place "$full" "covering the screen"
# The title ends by itself after a few seconds: the test waits for the editor rather
# than racing to see the title at this size (a loaded sanitizer build took longer than
# the title lasts to show and compare its first frame); the other window tests see it.
expect_screen start 60

xdotool key F11
expect_place "$windowed" "back at its size and place"
expect_screen start
xdotool type --delay 80 "Full screen"
xdotool key F11
expect_place "$full" "covering the screen again"
xdotool key F3
expect_screen fill
xdotool key F11
expect_place "$windowed" "back at its size and place again"
expect_screen fill
echo "passed"
