#!/usr/bin/env bash
# The file dialog's opening on a big directory: the real program, headless, opens the
# load dialog (F5) on directories of 1,000 and 20,000 entries and dumps its first
# screen. The time is the run's (user + system CPU and wall clock) less that of the same
# run without the dialog; the system calls are counted with strace -c -f.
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

run_once() {  # DIR SCRIPT -> prints wall seconds
  local start end
  start=$(date +%s%N)
  ( cd "$1" && "$marquee" --headless --script "$2" --dump-dir "$work/dumps" \
      --drive "D=$1" > /dev/null 2>&1 )
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 ))"
}

best() {  # DIR SCRIPT -> the best of $runs, in ms
  local b=999999999 t i
  for ((i = 0; i < runs; ++i)); do
    t=$(run_once "$1" "$2")
    ((t < b)) && b=$t
  done
  awk -v us="$b" 'BEGIN { printf "%.1f", us / 1000 }'
}

mkdir -p "$work/dumps"
printf '| entries | run with the dialog | run without | the dialog | newfstatat/statx | access | getdents64 | openat |\n'
printf '|---|---|---|---|---|---|---|---|\n'
for n in 1000 20000; do
  dir="$work/dir$n"
  make_dir "$dir" "$n"
  with=$(best "$dir" "$work/with.script")
  without=$(best "$dir" "$work/without.script")
  dialog=$(awk -v a="$with" -v b="$without" 'BEGIN { printf "%.1f", a - b }')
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
  printf '| %s | %s ms | %s ms | %s ms | %s | %s | %s | %s |\n' "$n" "$with" "$without" "$dialog" \
    "$(diffcalls newfstatat,statx,stat,lstat,fstat)" "$(diffcalls access,faccessat,faccessat2)" \
    "$(diffcalls getdents64)" "$(diffcalls openat)"
done
