#!/usr/bin/env bash
# The talent's window under Xvfb: marquee with --talent-monitor opens a second window,
# which shows a black standby picture while the title and the editor are up and the
# display while it runs; keys typed into either window reach the program; closing the
# talent's window leaves the program running, and F7 opens the window again (the key
# never reaching the program: the display still waits for its go). Xvfb shows SDL one
# monitor, so --talent-monitor 2 is a monitor that is not there: standard error says so
# and the talent's window opens as a window of its own.
#
#   run_talent_window_test.sh MARQUEE SHOT_COMPARE X11_CAPTURE X11_CLOSE_REQUEST SCRIPT
#
# Run inside tests/support/run_in_xvfb.sh. Exit status 77 (skipped) without xdotool.
set -u
. "$(dirname "$(readlink -f "$0")")/window_steps.sh"
marquee=$(readlink -f "$1")
shot_compare=$(readlink -f "$2")
x11_capture=$(readlink -f "$3")
close_request=$(readlink -f "$4")
script=$(readlink -f "$5")
command -v xdotool > /dev/null || { echo "SKIPPED: xdotool is not installed"; exit 77; }

work=$(mktemp -d)
app_pid=
keep=0
trap cleanup EXIT

mkdir -p "$work/headless" "$work/dumps" "$work/window"
# A script long enough to scroll, so that a go would show.
for i in $(seq 1 30); do printf '%-22s\r\n' "Line $i of the talk"; done |
  tee "$work/headless/talk.t22" > "$work/window/talk.t22"
( cd "$work/headless" && "$marquee" --headless --script "$script" --dump-dir "$work/dumps" \
    --drive "D=$work/headless" --open talk.t22 > "$work/headless.log" 2>&1 ) ||
  { cat "$work/headless.log"; fail "the headless run failed"; }
# The standby picture: black all over, at the display's size.
{ printf 'P6\n320 200\n255\n'; head -c 192000 /dev/zero; } > "$work/dumps/standby.ppm"
compare_options=(--adapter ega)

# Both windows draw the display's text as the machine does (--text pixels), to compare
# with the dumps.
( cd "$work/window" && exec "$marquee" --scale 1 --talent-monitor 2 --text pixels --drive "D=$work/window" --open talk.t22 \
    > "$work/window/log" 2>&1 ) &
app_pid=$!

# The window named NAME (exactly) of the program, in $window; false when there is none.
named_window() {
  window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2> /dev/null | head -1)
  [ -n "$window" ]
}
# Waits for the window named NAME and sets $operator_window or $talent_window to it.
wait_for_named() {
  local name=$1 deadline=$(($(date +%s) + 60))
  until named_window "$name"; do
    kill -0 "$app_pid" 2> /dev/null || fail "marquee ended before its window '$name' appeared"
    [ "$(date +%s)" -ge "$deadline" ] && fail "no window '$name' appeared"
    sleep 0.1
  done
}
# WHICH (operator or talent) shows the dump NAME.
expect_in() {
  window=$([ "$1" = operator ] && echo "$operator_window" || echo "$talent_window")
  echo -n "$1: "
  expect_screen "$2"
}

# The talent's first: it is named once it is open, and every window named marquee after
# that is the operator's.
wait_for_named "marquee talent"
talent_window=$window
wait_for_named "marquee"
operator_window=$window
[ "$operator_window" != "$talent_window" ] || fail "one window for both"
grep -q "there is no monitor 2 for the talent's window; it opens in a window on the first" \
  "$work/window/log" || fail "the missing monitor is not told on standard error"
# Side by side on the 1280 x 1024 screen (there is no window manager to place them).
xdotool windowmove "$talent_window" 0 0 windowmove "$operator_window" 640 0

expect_in operator title
expect_in talent standby
window=$operator_window && focus_window
xdotool key Up  # ends the title
expect_in operator start
expect_in talent standby

# Keys typed into the talent's window reach the program.
window=$talent_window && focus_window
xdotool type --delay 80 "Hello,"
expect_in operator typed_talent
expect_in talent standby

window=$operator_window && focus_window
xdotool type --delay 80 " there."
expect_in operator typed_operator
xdotool key F3
expect_in operator fill
expect_in talent fill

# Closing the talent's window closes it alone.
"$close_request" "$talent_window" || fail "could not send the close request"
deadline=$(($(date +%s) + 30))
while [ -n "$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^marquee talent$' 2> /dev/null)" ]; do
  [ "$(date +%s)" -ge "$deadline" ] && fail "the talent's window did not close"
  sleep 0.1
done
kill -0 "$app_pid" 2> /dev/null || fail "closing the talent's window ended the program"
expect_in operator fill

# F7 opens it again, and the display still waits for its go: F7 never reached the
# program (as a go, the text would have scrolled by some ten rows in half a second).
window=$operator_window && focus_window
xdotool key F7
wait_for_named "marquee talent"
talent_window=$window
xdotool windowmove "$talent_window" 0 0
expect_in talent fill
sleep 0.5
expect_in operator fill
expect_in talent fill

window=$operator_window && focus_window
xdotool key space Escape  # the go, then Esc (the keys queue up in order)
expect_in operator editor_again
expect_in talent standby

kill "$app_pid"
wait "$app_pid" 2> /dev/null
app_pid=
echo "passed"
