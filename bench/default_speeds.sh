#!/usr/bin/env bash
# The prompter display's speed as a reader meets it, in script lines a minute: the real
# program, headless (virtual time, so the figures are exact and the run takes seconds),
# loads a long script, scrolls it from the first line for SECONDS of machine time at
# each delay and leaves; the editor's line number then tells how many lines went by.
#
#   bench/default_speeds.sh MARQUEE [SECONDS]
#
# Rows: the default machine (no --adapter), then each --adapter; columns: delays.
set -eu
marquee=$(readlink -f "$1")
seconds=${2:-120}
delays=(0 10 20 30 45 70)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/run"
# Named to come first in the load dialog's list, so that Enter loads it.
for i in $(seq 1 9000); do printf '%-22s\r\n' "Line $i of the talk"; done > "$work/run/a.t22"
cat > "$work/script" <<SCRIPT
key Space
key F5
key Enter
key F3
key Space
wait $((seconds * 1000))
key Esc
dump editor
quit
SCRIPT

line_after() {  # ADAPTER_OPTION DELAY
  printf ' 0  %d  1  15  0  0  0 \r\n' "$2" > "$work/run/SETUP.DAT"
  rm -f "$work/editor.txt"
  (cd "$work/run" && "$marquee" --headless --script "$work/script" --dump-dir "$work" \
      --drive "D=$work/run" $1 >/dev/null)
  sed -n 's/.*Line: \([0-9]*\).*/\1/p' "$work/editor.txt" | sed 's/^0*//'
}

printf '| machine |'; for d in "${delays[@]}"; do printf ' delay %s |' "$d"; done; printf '\n'
printf '|---|'; for d in "${delays[@]}"; do printf -- '---|'; done; printf '\n'
for adapter in "" "--adapter ega" "--adapter vga" "--adapter cga" "--adapter cga F"; do
  printf '| %s |' "${adapter:-default}"
  for d in "${delays[@]}"; do
    line=$(line_after "$adapter" "$d")
    # Leaving hands the editor the line above the incoming one; the fill showed lines
    # 1..6 with line 6 incoming, so line 5 means nothing has scrolled.
    awk -v l="$line" -v s="$seconds" 'BEGIN { printf " %.1f |", (l - 5) * 60 / s }'
  done
  printf '\n'
done
