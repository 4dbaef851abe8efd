#!/usr/bin/env bash
# Runs a command on a private Xvfb display (1280 x 1024, 24-bit) and ends the display
# afterwards: for the window benchmarks.
#
#   bench/run_in_xvfb.sh COMMAND [ARG ...]
set -u
command -v Xvfb > /dev/null || { echo "run_in_xvfb: Xvfb is not installed" >&2; exit 2; }
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null' EXIT
for n in $(seq 200 259); do
  { [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; } && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2> /dev/null || break
    sleep 0.1
  done
  if [ -e "/tmp/.X11-unix/X$n" ]; then
    sleep 0.2
    DISPLAY=":$n" "$@"
    exit $?
  fi
  kill "$xvfb_pid" 2> /dev/null
  xvfb_pid=
done
echo "run_in_xvfb: could not start Xvfb" >&2
exit 2
