#!/usr/bin/env bash
# The network remote under load while the display scrolls in the window, under Xvfb:
# bench/window_motion.sh runs the display at DELAY with --remote on loopback and sums up
# its presented frames; meanwhile bench/remote_load.py puts 15 WebSocket clients at the
# rate limit and a probe that times the reading aids' toggle from command to the status
# pushed. The web remote's thread's processor time comes from /proc; the program tells at
# its end what became of the commands (handed in, carried out, dropped), to be held
# against the acknowledgements the clients counted.
#
#   bench/remote_load.sh MARQUEE [SECONDS [DELAY]]
set -u
marquee=$(readlink -f "${1:?usage: remote_load.sh MARQUEE [SECONDS [DELAY]]}")
seconds=${2:-60}
delay=${3:-30}
here=$(dirname "$(readlink -f "$0")")
port=${REMOTE_PORT:-18731}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
KEEP_OUT="$out/marquee.err" KEEP_LOG="$out/frames.log" "$here/window_motion.sh" "$marquee" "$((seconds + 4))" "$delay" 2 \
  --remote "127.0.0.1:$port" > "$out/motion.txt" 2>&1 &
motion=$!
# window_motion.sh waits for the window, the title and the display's start.
for _ in $(seq 200); do
  pid=$(pgrep -n -x marquee) && break
  sleep 0.1
done
sleep 8
web_thread=$(grep -l '^marquee-web$' /proc/"$pid"/task/*/comm 2> /dev/null | head -1 | xargs -r dirname)
ticks() { awk '{print $14 + $15}' "$1/stat"; }
hz=$(getconf CLK_TCK)
w0=$(ticks "$web_thread"); p0=$(ticks "/proc/$pid"); a=$(date +%s.%N)
/usr/bin/python3 "$here/remote_load.py" "http://127.0.0.1:$port/" 16 20 "$seconds"
w1=$(ticks "$web_thread"); p1=$(ticks "/proc/$pid"); b=$(date +%s.%N)
wait "$motion"
cat "$out/motion.txt"
grep "remote's commands" "$out/marquee.err"
awk -v w="$((w1 - w0))" -v p="$((p1 - p0))" -v hz="$hz" -v a="$a" -v b="$b" 'BEGIN {
  printf "the web remote'"'"'s thread: %.1f %% of one core; the whole process: %.1f %%\n",
         100 * w / hz / (b - a), 100 * p / hz / (b - a) }'
