#!/usr/bin/env bash
# CPU used by marquee in its window while the program waits, measured under Xvfb from
# /proc/PID/stat (user + system time of all its threads).
#
#   bench/idle_cpu.sh MARQUEE [SECONDS]
#
# The program is started in an empty directory, left to show its title and reach the
# editor (SETTLE seconds, default 10), then measured for SECONDS (default 10). With
# KEYS set (xdotool key names, e.g. KEYS="F3"), those keys are typed before measuring,
# so the same script measures other states (the display scrolling, for one). SCALE is
# the window's --scale (default 1: 640 x 480; 2 is 1280 x 960); any further arguments go
# to marquee (--renderer surface, say). The processor time of the X server (Xvfb) is
# reported as well: with the window's surface, putting the picture on the screen is
# partly its work.
set -u
marquee=$(readlink -f "${1:?usage: idle_cpu.sh MARQUEE [SECONDS [OPTIONS...]]}")
seconds=${2:-10}
shift $(( $# < 2 ? $# : 2 ))
extra=("$@")
scale=${SCALE:-1}
settle=${SETTLE:-10}
keys=${KEYS:-}

for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "idle_cpu: $tool is not installed" >&2; exit 2; }
done
# The measurement runs on a private display of its own.
if [ -z "${IDLE_CPU_IN_XVFB:-}" ]; then
  IDLE_CPU_IN_XVFB=1 exec "$(dirname "$(readlink -f "$0")")/../tests/support/run_in_xvfb.sh" "$0" "$marquee" "$seconds" \
    "${extra[@]}"
fi

work=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2> /dev/null
  wait 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT


mkdir -p "$work/run"
( cd "$work/run" && exec "$marquee" --scale "$scale" "${extra[@]}" > "$work/out.log" 2>&1 ) &
app_pid=$!
sleep "$settle"
kill -0 "$app_pid" 2> /dev/null || { echo "idle_cpu: marquee ended early" >&2; cat "$work/out.log" >&2; exit 1; }
if [ -n "$keys" ]; then
  window=$(xdotool search --pid "$app_pid" 2> /dev/null | head -1)
  [ -n "$window" ] && xdotool windowfocus --sync "$window"
  # shellcheck disable=SC2086
  xdotool key --delay 100 $keys
  sleep 1
fi

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$app_pid/status"; }
hz=$(getconf CLK_TCK)
server=${XVFB_PID:-}
t0=$(ticks "$app_pid"); x0=${server:+$(ticks "$server")}; s0=$(switches); start=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks "$app_pid"); x1=${server:+$(ticks "$server")}; s1=$(switches); end=$(date +%s.%N)
awk -v t="$((t1 - t0))" -v x="$((${x1:-0} - ${x0:-0}))" -v hz="$hz" -v a="$start" -v b="$end" \
    -v s="$((s1 - s0))" 'BEGIN {
  wall = b - a
  printf "cpu %.2f s in %.1f s of wall time: %.2f %% of one core; %.0f wake-ups a second; Xvfb %.2f %%\n",
         t / hz, wall, 100 * t / hz / wall, s / wall, 100 * x / hz / wall
}'
