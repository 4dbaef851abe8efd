#!/usr/bin/env bash
# Whatever ends the real window from outside, the typed text is in the rescue file
# (UNTITLED.T22.save in the start directory), named on standard error, and marquee ends by
# the end's signal: SIGTERM (a logout), SIGTERM and SIGHUP back to back (a service
# manager), the X server killed, the window's client killed off the server (xdotool
# windowkill), the X server stopped and then SIGTERM, and the X server stopped for good
# (found out by the display watch within seconds). Runs inside tests/support/run_in_xvfb.sh,
# which names the server's process in XVFB_PID.
#
#   run_end_window_test.sh MARQUEE SHOT_COMPARE X11_CAPTURE SCRIPT MODE
#
# MODE: term, term+hup, kill-server, windowkill, stop+term, stop. Exit status 77
# (skipped) when xdotool is missing.
set -u
. "$(dirname "$(readlink -f "$0")")/window_steps.sh"
marquee=$(readlink -f "$1")
shot_compare=$(readlink -f "$2")
x11_capture=$(readlink -f "$3")
script=$(readlink -f "$4")
mode=$5
for tool in xdotool; do
  command -v "$tool" > /dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
app_pid=
keep=0
trap cleanup EXIT
mkdir -p "$work/headless" "$work/dumps" "$work/window"
( cd "$work/headless" && "$marquee" --adapter vga --headless --script "$script" --dump-dir "$work/dumps" \
    > "$work/headless.log" 2>&1 ) || { cat "$work/headless.log"; fail "the headless run failed"; }

( cd "$work/window" && exec "$marquee" --adapter vga --scale 1 2> "$work/window/log" ) &
app_pid=$!
wait_for_window 300
xdotool key --window "$window" space
expect_screen editor 30
xdotool type --window "$window" --delay 40 "Lost display"
expect_screen typed 30

case $mode in
  term) kill -TERM "$app_pid"; signal=TERM ;;
  term+hup) kill -TERM "$app_pid"; kill -HUP "$app_pid"; signal=TERM ;;
  kill-server) kill -KILL "$XVFB_PID"; signal=HUP ;;
  windowkill) xdotool windowkill "$window"; signal=HUP ;;
  stop+term) kill -STOP "$XVFB_PID"; kill -TERM "$app_pid"; signal=TERM ;;
  stop) kill -STOP "$XVFB_PID"; signal=HUP ;;
  *) fail "unknown mode $mode" ;;
esac
# The display watch asks a silent server after 3 s and gives it 5 s to answer.
for _ in $(seq 300); do
  kill -0 "$app_pid" 2> /dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2> /dev/null && fail "marquee did not end within 30 s"
wait "$app_pid"
status=$?
app_pid=
expected=$((128 + $(kill -l "$signal")))
# A terminal's two signals may reach the process together; the kernel then hands over
# the lower number (SIGHUP) first.
[ "$status" -eq "$expected" ] || { [ "$mode" = term+hup ] && [ "$status" -eq 129 ]; } ||
  fail "exit status $status, expected $expected"
cmp -s "$work/window/UNTITLED.T22.save" <(printf '%-22s\r\n' "Lost display") ||
  fail "UNTITLED.T22.save is missing or wrong: $(ls "$work/window")"
grep -q "saved in $work/window/UNTITLED.T22.save" "$work/window/log" || fail "standard error does not name the file"
case $mode in
  kill-server|windowkill) grep -q "display is gone" "$work/window/log" || fail "standard error does not say the display is gone" ;;
  stop) grep -q "display stopped answering" "$work/window/log" || fail "standard error does not say the display stopped answering" ;;
esac
[ "$(wc -l < "$work/window/log")" -eq 1 ] || fail "more than the one line on standard error"
echo "window ended by $mode: ok"
