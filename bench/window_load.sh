#!/usr/bin/env bash
# F5 of text files in the window, under Xvfb: marquee starts in a folder of prose files of
# the sizes asked for (KB), and each is loaded in turn through the load dialog (F5, the
# name typed, Enter) as a person would. The load's time is measured from the presented
# frames (--frame-log): the spinner changes the picture at every frame while the
# conversion runs, so the load is the stretch from the first frame after Enter to the
# last one before the window falls quiet (the editor's cursor blink alone is far slower).
# Also the processor time of the process over the load.
#
#   bench/window_load.sh MARQUEE [SIZE_KB ...]          (default: 5 100 1000)
#
# LIMIT (seconds, default 300) ends a load that takes longer with Esc (reported as such).
# The same files are written to $KEEP_FILES when set, for runs with --open or --convert.
set -u
marquee=$(readlink -f "${1:?usage: window_load.sh MARQUEE [SIZE_KB ...]}")
shift
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(5 100 1000)
limit=${LIMIT:-300}
for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "window_load: $tool is not installed" >&2; exit 2; }
done
if [ -z "${WINDOW_LOAD_IN_XVFB:-}" ]; then
  WINDOW_LOAD_IN_XVFB=1 exec "$(dirname "$(readlink -f "$0")")/../tests/support/run_in_xvfb.sh" "$0" "$marquee" "${sizes[@]}"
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

# Prose: sentences of common words, lines of up to 72 characters, a blank line between
# paragraphs, LF line ends; cut to SIZE KB exactly.
prose() {
  awk -v bytes="$1" 'BEGIN {
    n = split("the a of and to in is it that was for on are as with his they at be this from " \
              "have or by one had not but what all were when we there can an your which their said " \
              "if do will each about how up out them then she many some so these would other into " \
              "has more her two like him see time could no make than first been its who now people " \
              "my made over did down only way find use may water long little very after words " \
              "called just where most know prompter script speaker reading evening morning", w, " ")
    srand(22); line = ""; out = 0; sentence = 0
    while (out < bytes) {
      word = w[int(rand() * n) + 1]
      if (sentence == 0) word = toupper(substr(word, 1, 1)) substr(word, 2)
      if (++sentence > 8 + int(rand() * 10)) { word = word "."; sentence = 0 }
      if (length(line) + length(word) + 1 > 72) {
        print line; out += length(line) + 1; line = ""
        if (rand() < 0.15) { print ""; out += 1 }
      }
      line = line (line == "" ? "" : " ") word
    }
  }' | head -c "$(($1))"
}
names=()
for kb in "${sizes[@]}"; do
  name="P${kb}K.TXT"
  prose $((kb * 1000)) > "$work/run/$name"
  names+=("$name")
  [ -n "${KEEP_FILES:-}" ] && mkdir -p "$KEEP_FILES" && cp "$work/run/$name" "$KEEP_FILES/"
done

log="$work/frames.log"
( cd "$work/run" && exec "$marquee" --scale 1 --frame-log "$log" > "$work/out.log" 2>&1 ) &
app_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --pid "$app_pid" 2> /dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "window_load: no window" >&2; cat "$work/out.log" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2> /dev/null
sleep 2
xdotool key Up  # ends the title
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
hz=$(getconf CLK_TCK)

for i in "${!names[@]}"; do
  name=${names[$i]}
  xdotool key F5
  sleep 0.5
  xdotool key --delay 15 $(printf 'BackSpace %.0s' $(seq 30))
  xdotool type --delay 30 "$name"
  sleep 0.5
  before=$(wc -l < "$log")
  t0=$(ticks); a=$(date +%s.%N)
  xdotool key Return
  # Until the log has stood still for a second (the blink presents twice a second at most
  # in a quiet editor, and the spinner at every refresh while the load runs).
  stopped=no
  last=$(wc -l < "$log"); still=0
  while :; do
    sleep 0.25
    now=$(wc -l < "$log")
    if [ $((now - last)) -le 2 ]; then still=$((still + 1)); else still=0; fi
    last=$now
    [ "$still" -ge 4 ] && break
    if [ "$(echo "$(date +%s.%N) - $a > $limit" | bc)" -eq 1 ]; then
      xdotool key Escape; stopped=yes; sleep 2; break
    fi
  done
  t1=$(ticks)
  sed -n "$((before + 1)),\$p" "$log" | awk -v name="$name" -v size="$(stat -c %s "$work/run/$name")" \
      -v stopped="$stopped" -v limit="$limit" -v cpu_ticks="$((t1 - t0))" -v hz="$hz" '
    $1 == "frame" { n++; t[n] = $2; g[n] = $3 }
    END {
      # The load: from the first frame to the last one before a gap of 100 ms or more.
      end = 1; frames = 1
      for (i = 2; i <= n; i++) { if (g[i] >= 100) break; end = i; frames++ }
      span = n ? (t[end] - t[1]) / 1000 : 0
      rate = span > 0 ? (frames - 1) / span : 0
      if (stopped == "yes") {
        printf "%s (%d bytes): not finished after %d s (ended with Esc)\n", name, size, limit
      } else {
        printf "%s (%d bytes): %.3f s in the window, %d frames (%.1f a second), process cpu %.2f s\n", name, size, span, frames, rate, cpu_ticks / hz
      }
    }'
done
