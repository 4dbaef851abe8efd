#!/usr/bin/env bash
# A start directory that cannot be named (removed after the shell went into it, or
# deeper than the system's path limit) is refused with a message; marquee never takes
# another directory (the root of drive C:) for it, so no settings or scripts land there.
# C: is mapped to a directory of the test, where a wrong start directory would show.
#
#   start_dir.sh MARQUEE
. "$(dirname "$0")/common.bash"

# run_in DIR: runs the case's script with DIR as the working directory.
run_in() {
  ( cd "$1" && "$marquee" --headless --script "$run/script" --dump-dir "$run/dumps" \
      --drive "C=$run/files" > /dev/null 2> "$run/stderr" )
  status=$?
}

# Alt+C, S: would write SETUP.DAT into the start directory.
save_settings() {
  new_case "$1" <<'S'
key Space
key Alt+C
key s
quit
S
}

save_settings removed
mkdir "$run/files/gone"
( cd "$run/files/gone" && rmdir "$run/files/gone" && "$marquee" --headless --script "$run/script" \
    --dump-dir "$run/dumps" --drive "C=$run/files" > /dev/null 2> "$run/stderr" )
status=$?
[ "$status" -eq 2 ] || fail "exit status $status, expected 2"
grep -q "cannot use the directory it was started in" "$run/stderr" || fail "no message"
[ "$(wc -l < "$run/stderr")" -eq 1 ] || fail "not one line on standard error"
[ -z "$(ls -A "$run/files")" ] || fail "files were written elsewhere: $(ls -A "$run/files")"

save_settings too_deep
deep="$run/files"
component=$(printf 'd%.0s' $(seq 200))
( cd "$deep" && for _ in $(seq 25); do mkdir "$component" && cd "$component" || exit 1; done &&
  "$marquee" --headless --script "$run/script" --dump-dir "$run/dumps" --drive "C=$run/files" \
    > /dev/null 2> "$run/stderr" )
status=$?
[ "$status" -eq 2 ] || fail "exit status $status, expected 2"
grep -q "cannot use the directory it was started in" "$run/stderr" || fail "no message"
[ "$(wc -l < "$run/stderr")" -eq 1 ] || fail "not one line on standard error"
[ -z "$(find "$run/files" -name SETUP.DAT)" ] || fail "SETUP.DAT was written: $(find "$run/files" -name SETUP.DAT)"

# A start directory that can be named is where SETUP.DAT goes.
save_settings named
mkdir "$run/files/talks"
run_in "$run/files/talks"
[ "$status" -eq 0 ] || fail "exit status $status"
[ -f "$run/files/talks/SETUP.DAT" ] || fail "SETUP.DAT is not in the start directory"

finish start_dir
