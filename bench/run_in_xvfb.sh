#!/usr/bin/env bash
# Runs a command on a private Xvfb display (1280 x 1024, 24-bit) and ends the display
# afterwards: for the window benchmarks and tests. The command finds the server's process
# id in XVFB_PID.
#
#   bench/run_in_xvfb.sh COMMAND [ARG ...]
#
# Xvfb chooses a free display number itself (-displayfd), so runs started at the same
# time, from parallel tests or other build trees, never race for one.
set -u
command -v Xvfb > /dev/null || { echo "run_in_xvfb: Xvfb is not installed" >&2; exit 2; }
xvfb_pid=
number_file=$(mktemp)
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null; rm -f "$number_file"' EXIT
# -noreset: by default the server resets when its last client leaves (the probe below),
# and a client that connects meanwhile is turned away.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$number_file" > /dev/null 2>&1 &
xvfb_pid=$!
n=
for _ in $(seq 100); do
  n=$(head -1 "$number_file")
  [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
  kill -0 "$xvfb_pid" 2> /dev/null || break
  n=
  sleep 0.1
done
[ -n "$n" ] || { echo "run_in_xvfb: could not start Xvfb" >&2; exit 2; }
# The socket can be there before the server takes clients: wait until one gets in.
if command -v xdpyinfo > /dev/null; then
  for _ in $(seq 100); do
    DISPLAY=":$n" xdpyinfo > /dev/null 2>&1 && break
    sleep 0.1
  done
else
  sleep 0.2
fi
# XVFB_PID lets a benchmark count the server's own processor time as well.
DISPLAY=":$n" XVFB_PID=$xvfb_pid "$@"
