#!/usr/bin/env bash
# The file dialog's opening on a big directory: the real program, headless, opens the
# load dialog (F5) on directories of 1,000 and 20,000 entries and dumps its first
# screen. The time is the run's (user + system CPU and wall clock) less that of the same
# run without the dialog, the best of RUNS runs each; the system calls (those of the
# run with the dialog less those of the run without) are counted with strace -c -f.
#
#   bench/dialog_open.sh MARQUEE [RUNS]
#
# The directories hold, per 20 entries: 14 scripts (NAME.T22), 3 text files, 1 directory,
# 1 hidden file and 1 symbolic link to a script, so that every kind of entry is there.
set -eu
marquee=$(readlink -f "$1")
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_dir() {  # DIR COUNT
  mkdir -p "$1"
  local i
  for ((i = 0; i < $2; ++i)); do
    case $((i % 20)) in
      0) mkdir "$1/D$i" ;;
      1) : > "$1/.hidden$i" ;;
      2) ln -s "S$((i + 4)).T22" "$1/L$i.T22" ;;
      3|4|5) : > "$1/T$i.TXT" ;;
      *) : > "$1/S$i.T22" ;;
    esac
  done
}

printf 'key Space\nkey F5\ndump opened\nkey Esc\nquit\n' > "$work/with.script"
printf 'key Space\nquit\n' > "$work/without.script"

run_once() {  # DIR SCRIPT -> prints "wall_us cpu_us" (user + system) of one run
  ( cd "$1"
    start=$(date +%s%N)
    "$marquee" --headless --script "$2" --dump-dir "$work/dumps" --drive "D=$1" > /dev/null 2>&1
    end=$(date +%s%N)
    # The second line of `times` is the children's user and system time (written to a
    # file: in a pipe it would be a new shell's, without children).
    times > "$work/times"
    awk -v wall=$(( (end - start) / 1000 )) 'NR == 2 {
      split($1, u, /[ms]/); split($2, s, /[ms]/)
      printf "%d %d\n", wall, (u[1] * 60 + u[2] + s[1] * 60 + s[2]) * 1e6 }' "$work/times" )
}

best() {  # DIR SCRIPT -> "wall_ms cpu_ms", each the best of $runs
  local i
  for ((i = 0; i < runs; ++i)); do run_once "$1" "$2"; done |
    awk 'NR == 1 || $1 < w { w = $1 } NR == 1 || $2 < c { c = $2 }
         END { printf "%.1f %.1f", w / 1000, c / 1000 }'
}

mkdir -p "$work/dumps"
printf '| entries | the dialog (wall) | the dialog (CPU) | run with it (wall / CPU) | run without (wall / CPU) | stat calls | access | getdents64 | openat |\n'
printf '|---|---|---|---|---|---|---|---|---|\n'
for n in 1000 20000; do
  dir="$work/dir$n"
  make_dir "$dir" "$n"
  read -r with_wall with_cpu <<< "$(best "$dir" "$work/with.script")"
  read -r without_wall without_cpu <<< "$(best "$dir" "$work/without.script")"
  dialog_wall=$(awk -v a="$with_wall" -v b="$without_wall" 'BEGIN { printf "%.1f", a - b }')
  dialog_cpu=$(awk -v a="$with_cpu" -v b="$without_cpu" 'BEGIN { printf "%.1f", a - b }')
  counts="$work/strace$n"
  ( cd "$dir" && strace -c -f -o "$counts" "$marquee" --headless --script "$work/with.script" \
      --dump-dir "$work/dumps" --drive "D=$dir" > /dev/null 2>&1 )
  base="$work/strace_base$n"
  ( cd "$dir" && strace -c -f -o "$base" "$marquee" --headless --script "$work/without.script" \
      --dump-dir "$work/dumps" --drive "D=$dir" > /dev/null 2>&1 )
  calls() {  # FILE NAME...: the calls of those names
    awk -v names="$2" 'BEGIN { split(names, n, ","); for (k in n) want[n[k]] = 1 }
      $NF in want { s += ($4 ~ /^[0-9]+$/ ? $4 : $3) } END { print s + 0 }' "$1"
  }
  diffcalls() { echo $(( $(calls "$counts" "$1") - $(calls "$base" "$1") )); }
  printf '| %s | %s ms | %s ms | %s / %s ms | %s / %s ms | %s | %s | %s | %s |\n' "$n" \
    "$dialog_wall" "$dialog_cpu" "$with_wall" "$with_cpu" "$without_wall" "$without_cpu" \
    "$(diffcalls newfstatat,statx,stat,lstat,fstat)" "$(diffcalls access,faccessat,faccessat2)" \
    "$(diffcalls getdents64)" "$(diffcalls openat)"
done
