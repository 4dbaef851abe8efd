#!/usr/bin/env bash
# Runs a command on a private Xvfb display (1280 x 1024, 24-bit, or XVFB_SCREEN, e.g.
# 1920x1080x24) and ends the display afterwards: the one way the window tests and the
# window benchmarks get a display. The command finds the server's process id in XVFB_PID.
#
#   [XVFB_SCREEN=WxHxD] tests/support/run_in_xvfb.sh COMMAND [ARG ...]
#
# Xvfb chooses a free display number itself (-displayfd), so runs started at the same
# time, from parallel tests or other build trees, never race for one. The command starts
# once a client has been let in (xdotool asks for the display's size), never after a
# guessed time.
set -u
for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "run_in_xvfb: $tool is not installed" >&2; exit 2; }
done
xvfb_pid=
number_file=$(mktemp)
trap '[ -n "$xvfb_pid" ] && kill -CONT "$xvfb_pid" 2> /dev/null && kill "$xvfb_pid" 2> /dev/null; rm -f "$number_file"' EXIT
# -noreset: by default the server resets when its last client leaves (the probe below),
# and a client that connects meanwhile is turned away.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3> "$number_file" > /dev/null 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 300); do
  n=$(head -1 "$number_file")
  if [ -n "$n" ] && DISPLAY=":$n" xdotool getdisplaygeometry > /dev/null 2>&1; then
    display=":$n"
    break
  fi
  kill -0 "$xvfb_pid" 2> /dev/null || break
  sleep 0.1
done
[ -n "$display" ] || { echo "run_in_xvfb: could not start Xvfb" >&2; exit 2; }
# XVFB_PID lets a benchmark count the server's own processor time as well.
DISPLAY=$display XVFB_PID=$xvfb_pid "$@"
