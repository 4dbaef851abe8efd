#!/usr/bin/env bash
# SIGTERM to marquee in a real window (as a desktop logout sends it): the typed text is
# in UNTITLED.T22.save in the start directory, named on standard error, and marquee ends
# by the signal. Runs inside bench/run_in_xvfb.sh; skipped (77) without xdotool.
#
#   run_signal_window_test.sh MARQUEE
set -u
command -v xdotool > /dev/null || exit 77
marquee=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$marquee" --scale 1 2> stderr &
pid=$!
if ! timeout 20 xdotool search --sync --onlyvisible --pid "$pid" > /dev/null; then
  echo "no window appeared"; kill "$pid"; exit 1
fi
sleep 1
xdotool key space            # past the title
sleep 0.5
xdotool type --delay 40 "Logout text"
sleep 1
kill -TERM "$pid"
wait "$pid"
status=$?
fail=0
[ "$status" -eq 143 ] || { echo "exit status $status, expected 143"; fail=1; }
if ! cmp -s UNTITLED.T22.save <(printf '%-22s\r\n' "Logout text"); then
  echo "UNTITLED.T22.save is missing or wrong:"; od -c UNTITLED.T22.save 2>&1 | head -5; fail=1
fi
grep -q "saved in $work/UNTITLED.T22.save" stderr || { echo "stderr does not name the file"; fail=1; }
[ "$fail" -eq 0 ] || { echo "--- stderr:"; cat stderr; exit 1; }
echo "signal in the window: ok"
