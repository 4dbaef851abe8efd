#!/usr/bin/env bash
# The window's motion as presented, under Xvfb: marquee opens a long script, shows the
# prompter display at DELAY, and logs every presented frame (--frame-log) for SECONDS;
# the log's displacements (measured from the presented pictures) and the gaps between
# frames are then summed up, together with the processor time the window took and the
# X server's (Xvfb) over the same stretch.
#
#   bench/window_motion.sh MARQUEE [SECONDS [DELAY [SCALE [EXTRA OPTIONS...]]]]
#
# SCALE is --scale (2: 1280 x 960). EXTRA options go to marquee (--exact-frames, say).
# The display's text is the machine's picture (--text pixels), as the figures in
# bench/README.md were taken, unless EXTRA says --text crisp (the later one holds).
# With --talent-monitor N among them, the talent's window logs its frames too
# (--talent-frame-log), and a second line sums its log up the same way (the processor
# time is the one process's, both windows together).
# The X display is 1280 x 1024 unless XVFB_SCREEN says otherwise: fullscreen at
# 1920 x 1080 is XVFB_SCREEN=1920x1080x24 window_motion.sh MARQUEE 10 30 1 --fullscreen.
# With NO_FRAME_LOG=1 the window keeps no frame log (whose measuring of every frame costs
# processor time of its own, more the larger the frames it measures): only the processor
# times are told.
set -u
marquee=$(readlink -f "${1:?usage: window_motion.sh MARQUEE [SECONDS [DELAY [SCALE]]]}")
seconds=${2:-10}
delay=${3:-30}
scale=${4:-2}
shift $(( $# < 4 ? $# : 4 ))
extra=("$@")
for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "window_motion: $tool is not installed" >&2; exit 2; }
done
if [ -z "${WINDOW_MOTION_IN_XVFB:-}" ]; then
  WINDOW_MOTION_IN_XVFB=1 exec "$(dirname "$(readlink -f "$0")")/../tests/support/run_in_xvfb.sh" "$0" "$marquee" \
    "$seconds" "$delay" "$scale" "${extra[@]}"
fi

work=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2> /dev/null
  wait 2> /dev/null
  [ -n "${KEEP_OUT:-}" ] && cp "$work/out.log" "$KEEP_OUT"
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/run"
for i in $(seq 1 2000); do printf '%-22s\r\n' "Line $i of the talk"; done > "$work/run/talk.t22"
printf ' 0  %d  1  15  0  0  0 \r\n' "$delay" > "$work/run/SETUP.DAT"
talent_log=()
for option in "${extra[@]}"; do
  [ "$option" = --talent-monitor ] && talent_log=(--talent-frame-log "$work/talent.log")
done
frame_log=(--frame-log "$work/frames.log")
[ -n "${NO_FRAME_LOG:-}" ] && frame_log=() talent_log=()
( cd "$work/run" && exec "$marquee" --scale "$scale" --open talk.t22 "${frame_log[@]}" \
    --text pixels "${talent_log[@]}" "${extra[@]}" > "$work/out.log" 2>&1 ) &
app_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --all --pid "$app_pid" --name '^marquee$' 2> /dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "window_motion: no window" >&2; cat "$work/out.log" >&2; exit 1; }
sleep 5  # the title
xdotool windowfocus --sync "$window" 2> /dev/null
xdotool key --delay 300 space F3 space
sleep 1
log_lines() { [ -f "$1" ] && wc -l < "$1" || echo 0; }
start_line=$(log_lines "$work/frames.log")
talent_start=$(log_lines "$work/talent.log")
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
server=${XVFB_PID:-}
t0=$(ticks "$app_pid"); x0=${server:+$(ticks "$server")}; a=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks "$app_pid"); x1=${server:+$(ticks "$server")}; b=$(date +%s.%N)
end_line=$(log_lines "$work/frames.log")
talent_end=$(log_lines "$work/talent.log")
[ -n "${KEEP_LOG:-}" ] && cp "$work/frames.log" "$KEEP_LOG"
# Sums up lines FROM+1..TO of the log LOG, with the processor times of the stretch.
summary() {
  sed -n "$(($2 + 1)),${3}p" "$1" | awk -v t="$((t1 - t0))" -v x="$((${x1:-0} - ${x0:-0}))" -v hz="$hz" -v a="$a" -v b="$b" -v who="$4" '
  $1 == "frame" {
    n++; time[n] = $2; gap[n] = $3; if ($4 != "-") { m++; mv[m] = $4; sum += $4 }
  }
  END {
    # The gaps after the first frame of the stretch (its own gap reaches back before it).
    maxgap = 0; for (i = 2; i <= n; i++) if (gap[i] > maxgap) maxgap = gap[i]
    span = (time[n] - time[1]) / 1000
    mean = m ? sum / m : 0; dev = 0; sq = 0
    for (i = 1; i <= m; i++) { d = mv[i] - mean; if (d < 0) d = -d; if (d > dev) dev = d; sq += d * d }
    printf "%sframes %d over %.2f s (%.1f a second), matched %d; moved a frame: mean %.3f px, sd %.3f, largest deviation %.3f; speed %.2f px/s; largest gap %.2f ms; cpu %.1f %% of one core; Xvfb %.1f %%\n",
           who, n, span, (n - 1) / span, m, mean, m ? sqrt(sq / m) : 0, dev, sum / span, maxgap, 100 * t / hz / (b - a),
           100 * x / hz / (b - a)
  }'
}
if [ -n "${NO_FRAME_LOG:-}" ]; then
  awk -v t="$((t1 - t0))" -v x="$((${x1:-0} - ${x0:-0}))" -v hz="$hz" -v a="$a" -v b="$b" \
    'BEGIN { printf "no frame log; cpu %.1f %% of one core; Xvfb %.1f %%\n", 100 * t / hz / (b - a), 100 * x / hz / (b - a) }'
elif [ ${#talent_log[@]} -eq 0 ]; then
  summary "$work/frames.log" "$start_line" "$end_line" ""
else
  summary "$work/frames.log" "$start_line" "$end_line" "operator: "
  summary "$work/talent.log" "$talent_start" "$talent_end" "talent: "
fi
