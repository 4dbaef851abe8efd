#!/usr/bin/env bash
# Converting text, side by side with fold -s -w 22 on the same input.
#
#   bench/convert_vs_fold.sh CONVERTER [MEGABYTES] [RUNS] [TEXT]
#
# CONVERTER is a command that takes the file as its last argument and writes the
# converted lines to standard output: `build/src/marquee --convert` or
# `build/bench/bench_convert_file`. Without TEXT the input is prose made of words of
# 1 to 12 letters, CR LF line ends every 60 to 80 characters and a blank line every 8
# lines (the same input every time). With TEXT, a real text file, the input is that
# file repeated to MEGABYTES, line ends as they are (LF in the files Debian ships, such
# as /usr/share/common-licenses/GPL-3). Each command runs RUNS times (default 5); the
# best wall time counts.
set -eu
converter=$1
megabytes=${2:-64}
runs=${3:-5}
text=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/input.txt

if [ -n "$text" ]; then
  target=$((megabytes * 1024 * 1024))
  : > "$input"
  while [ "$(stat -c %s "$input")" -lt "$target" ]; do cat "$text" >> "$input"; done
else
python3 - "$input" "$megabytes" <<'PY'
import random, sys
path, mb = sys.argv[1], int(sys.argv[2])
rng = random.Random(22)
words = ["".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(1, 12)))
         for _ in range(5000)]
out, size, line, n = [], 0, [], 0
target = mb * 1024 * 1024
with open(path, "wb") as f:
    while size < target:
        line.append(rng.choice(words))
        if sum(len(w) + 1 for w in line) >= rng.randint(60, 80):
            text = " ".join(line) + "\r\n"
            n += 1
            if n % 8 == 0:
                text += "\r\n"
            b = text.encode()
            f.write(b)
            size += len(b)
            line = []
PY
fi

best() {  # best wall time in seconds of "$@" > /dev/null over $runs runs
  local best_ns=""
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" > /dev/null
    t1=$(date +%s%N)
    local d=$((t1 - t0))
    if [ -z "$best_ns" ] || [ "$d" -lt "$best_ns" ]; then best_ns=$d; fi
  done
  echo "$best_ns"
}

bytes=$(stat -c %s "$input")
read -r -a conv <<< "$converter"
ns_conv=$(best "${conv[@]}" "$input")
ns_fold=$(best fold -s -w 22 "$input")
lines_conv=$("${conv[@]}" "$input" | wc -l)
lines_fold=$(fold -s -w 22 "$input" | wc -l)
printf '| command | input MB | best of %d | MB/s | output lines |\n|---|---|---|---|---|\n' "$runs"
awk -v b="$bytes" -v n="$ns_conv" -v l="$lines_conv" -v c="$converter" \
  'BEGIN { printf "| %s | %.1f | %.3f s | %.0f | %d |\n", c, b/1048576, n/1e9, b/1048576/(n/1e9), l }'
awk -v b="$bytes" -v n="$ns_fold" -v l="$lines_fold" \
  'BEGIN { printf "| fold -s -w 22 | %.1f | %.3f s | %.0f | %d |\n", b/1048576, n/1e9, b/1048576/(n/1e9), l }'
