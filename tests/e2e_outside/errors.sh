#!/usr/bin/env bash
# Whatever stops marquee before it starts says so in one line on standard error, with
# nothing on standard output and the exit status of the manual page; so does a file an
# option asked for that could not be written, once the run it did not cut short is over.
#
#   errors.sh MARQUEE
. "$(dirname "$0")/common.bash"

touch "$work/a-file"
# expect_lines LINES STATUS TEXT COMMAND...: runs COMMAND (marquee is "$marquee") in the
# work directory; standard error must have LINES lines, one of them saying TEXT.
expect_lines() {
  local lines=$1 want=$2 text=$3
  shift 3
  case_name="$*"
  run="$work/run"
  mkdir -p "$run"
  (cd "$work" && "$@" > "$run/stdout" 2> "$run/stderr")
  local status=$?
  [ "$status" -eq "$want" ] || fail "exit status $status, expected $want"
  [ -s "$run/stdout" ] && fail "standard output: $(cat "$run/stdout")"
  [ "$(wc -l < "$run/stderr")" -eq "$lines" ] || fail "not $lines line(s) on standard error"
  grep -q -- "$text" "$run/stderr" || fail "standard error does not say '$text'"
}
# expect STATUS TEXT COMMAND...: the same with one line.
expect() { expect_lines 1 "$@"; }

expect 2 "unknown option '--bogus'" "$marquee" --bogus
expect 2 "--scale needs a whole number" "$marquee" --scale 0
expect 2 "cannot read the script" "$marquee" --headless --script "$work/missing.script"
expect 1 "missing.txt" "$marquee" --convert "$work/missing.txt"
expect 2 "window" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$marquee"
expect 2 "from 1 (the first monitor) to 64" "$marquee" --monitor 65
expect 2 "HOME is not set" env -u HOME "$marquee" --home-folder
# Only the folder marquee keeps is made, never a home that is not there.
expect 2 "HOME is not set to a directory ($work/gone/home: No such file or directory)" \
  env HOME="$work/gone/home" "$marquee" --home-folder
[ -e "$work/gone" ] && fail "a missing home was made"
expect 2 "HOME is not set to a directory" env HOME="$work/a-file" "$marquee" --home-folder
mkdir -p "$work/home" && touch "$work/home/marquee"
expect 2 "cannot make $work/home/marquee" env HOME="$work/home" "$marquee" --home-folder
printf 'wait 1000000000000\nkey a\nwait 1000000000000\nkey b\nwait 1000000000000\nkey c\n' \
  > "$work/decades.script"
expect 2 "decades.script:6: the script's waits and paces add up to more than" \
  "$marquee" --headless --script "$work/decades.script"
expect 2 "cannot write the frame log $work/gone/frames.log: No such file or directory" \
  env -u DISPLAY -u WAYLAND_DISPLAY "$marquee" --frame-log "$work/gone/frames.log"

# Files the run writes beside its work that cannot be written: the run goes on to its
# end, says so once and ends with 4; a failed check keeps its 3. A full device refuses
# the bytes at the flush; a directory that may not be written refuses the pictures (run
# as an unprivileged user when the test runs as root, which any directory lets in).
printf 'wait 1000\nquit\n' > "$work/idle.script"
printf 'wait 500\nbeeps 1\n' > "$work/check.script"
headless=("$marquee" --headless --present 10@100)
expect 4 "cannot write the frame log /dev/full: No space left on device" \
  "${headless[@]}" --script "$work/idle.script" --present-log /dev/full
expect_lines 2 3 "expected 1 beeps" \
  "${headless[@]}" --script "$work/check.script" --present-log /dev/full
grep -q "cannot write the frame log /dev/full" "$run/stderr" || fail "the log's failure is not told"
expect 4 "cannot write the frame picture /proc/frame-" \
  "${headless[@]}" --script "$work/idle.script" --present-frames /proc
mkdir -p "$work/read-only" && chmod 555 "$work/read-only"
touch "$work/frames.log"
run_as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work" && chmod 666 "$work/frames.log"
  run_as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  # That user may not reach the build tree (a checkout under a private folder, as mktemp -d
  # makes): it runs a copy of the program, its font and the sanitizer's suppressions.
  mkdir -p "$work/bin"
  cp "$marquee" "$work/bin/marquee"
  font=$(dirname "$marquee")/22col.fnt
  [ -f "$font" ] && cp "$font" "$work/bin/"
  if [[ "${TSAN_OPTIONS:-}" =~ suppressions=([^:]+) ]]; then
    cp "${BASH_REMATCH[1]}" "$work/bin/tsan.supp"
    export TSAN_OPTIONS=${TSAN_OPTIONS/${BASH_REMATCH[1]}/$work/bin/tsan.supp}
  fi
  chmod -R a+rX "$work/bin"
  run_as_user+=("$work/bin/marquee" "${headless[@]:1}")
else
  run_as_user=("${headless[@]}")
fi
expect 4 "cannot write the frame picture $work/read-only/frame-.*: Permission denied" \
  "${run_as_user[@]}" --script "$work/idle.script" --present-frames "$work/read-only" \
  --present-log "$work/frames.log"
[ -z "$(ls -A "$work/read-only")" ] || fail "pictures were written into the read-only directory"
# The run was not cut short: the log holds its header and a line for each of its frames.
[ "$(grep -c '^frame ' "$work/frames.log")" -eq 10 ] || fail "the run ended before its frames"

# A signal that ends the run still ends the process by that signal, after the rescue;
# the log's failure is told as well.
case_name="SIGTERM with a failed log"
printf 'key Space\ntype words\ndump ready\nhold 20000\n' > "$work/hold.script"
( cd "$work" && exec "${headless[@]}" --script "$work/hold.script" --dump-dir "$work" \
    --present-log /dev/full 2> "$run/stderr" ) &
pid=$!
for _ in $(seq 400); do
  [ -f "$work/ready.cursor" ] && break
  sleep 0.025
done
kill -TERM "$pid"
{ wait "$pid"; } 2> /dev/null
status=$?
[ "$status" -eq 143 ] || fail "exit status $status, expected 143 (SIGTERM)"
grep -q "the text is saved in $work/UNTITLED.T22.save" "$run/stderr" || fail "the rescue is not named"
grep -q "cannot write the frame log /dev/full" "$run/stderr" || fail "the log's failure is not told"
finish errors
