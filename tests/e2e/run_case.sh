#!/usr/bin/env bash
# Runs one end-to-end case: the real marquee binary, headless, on the case's script.
#
#   run_case.sh MARQUEE CASE_DIR [--update]
#
# A case folder holds:
#   script       the headless script (required)
#   args         front-end options and command-tail letters, one line (optional)
#   files/       the files the run starts from, copied into a fresh directory that is
#                the working directory and is mapped as drive D: (so the start
#                directory is D:\)
#   status       the expected exit status (default 0)
#   stdout       the expected standard output (optional; compared when present)
#   stderr       the expected standard error (optional; compared when present)
#   expected/    the expected dumps; every file the run dumps must be there and equal
#   expected-files/  (optional) files the working directory must hold afterwards
# With --update the dumps (and stdout) of the run replace the expected ones, for review.
set -u
marquee=$(readlink -f "$1")
case_dir=$(readlink -f "$2")
update=${3:-}
name=$(basename "$case_dir")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/dumps"
if [ -d "$case_dir/files" ]; then cp -a "$case_dir/files/." "$work/run/"; fi

args=()
if [ -f "$case_dir/args" ]; then read -r -a args < "$case_dir/args"; fi

( cd "$work/run" && "$marquee" --headless --script "$case_dir/script" --dump-dir "$work/dumps" \
    --drive "D=$work/run" "${args[@]}" > "$work/stdout" 2> "$work/stderr" )
status=$?
expected_status=0
[ -f "$case_dir/status" ] && expected_status=$(cat "$case_dir/status")

if [ "$update" = "--update" ]; then
  rm -rf "$case_dir/expected"
  mkdir -p "$case_dir/expected"
  cp -a "$work/dumps/." "$case_dir/expected/"
  if [ -s "$work/stdout" ] || [ -f "$case_dir/stdout" ]; then cp "$work/stdout" "$case_dir/stdout"; fi
  if [ -f "$case_dir/stderr" ]; then cp "$work/stderr" "$case_dir/stderr"; fi
  [ "$status" -ne 0 ] && echo "$status" > "$case_dir/status"
  [ "$status" -eq 0 ] && rm -f "$case_dir/status"
  echo "$name: updated (exit status $status)"
  cat "$work/stderr" >&2
  exit 0
fi

fail=0
if [ "$status" -ne "$expected_status" ]; then
  echo "$name: exit status $status, expected $expected_status"
  fail=1
fi
if [ -f "$case_dir/stdout" ] && ! cmp -s "$case_dir/stdout" "$work/stdout"; then
  echo "$name: standard output differs:"
  diff "$case_dir/stdout" "$work/stdout" | head -20
  fail=1
fi
if [ -f "$case_dir/stderr" ] && ! cmp -s "$case_dir/stderr" "$work/stderr"; then
  echo "$name: standard error differs:"
  diff "$case_dir/stderr" "$work/stderr" | head -20
  fail=1
fi
if [ -d "$case_dir/expected" ]; then
  for f in "$case_dir/expected"/*; do
    [ -e "$f" ] || continue
    b=$(basename "$f")
    if [ ! -f "$work/dumps/$b" ]; then
      echo "$name: dump $b was not written"
      fail=1
    elif ! cmp -s "$f" "$work/dumps/$b"; then
      echo "$name: dump $b differs from the expected one"
      case "$b" in
        *.txt|*.attr|*.cursor) diff "$f" "$work/dumps/$b" | head -20 ;;
      esac
      fail=1
    fi
  done
fi
for f in "$work/dumps"/*; do
  [ -e "$f" ] || continue
  b=$(basename "$f")
  if [ ! -f "$case_dir/expected/$b" ]; then
    echo "$name: dump $b has no expected counterpart (run the update step and review it)"
    fail=1
  fi
done
if [ -d "$case_dir/expected-files" ]; then
  ( cd "$case_dir/expected-files" && find . -type f ) | while read -r f; do
    if ! cmp -s "$case_dir/expected-files/$f" "$work/run/$f"; then
      echo "$name: file $f differs or is missing after the run"
      exit 1
    fi
  done || fail=1
fi
if [ "$fail" -ne 0 ]; then
  echo "--- stderr of the run:"
  cat "$work/stderr"
  exit 1
fi
echo "$name: ok"
