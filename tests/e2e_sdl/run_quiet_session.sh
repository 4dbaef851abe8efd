#!/usr/bin/env bash
# A whole session in the real window prints nothing on standard error: the title, an F2
# on the empty script (a beep, dropped where there is no sound device), Esc and N. Run
# on a machine without a sound card this is the check that the audio library's messages
# stay away. With full-log the session logs its frames to a full device: the session
# goes on to its end as before, and then standard error says so in one line and the exit
# status is 4.
#
#   run_quiet_session.sh MARQUEE RUN_IN_XVFB [full-log]
#
# Exit status 77 (skipped) when Xvfb or xdotool is missing.
set -u
. "$(dirname "$(readlink -f "$0")")/window_steps.sh"
marquee=$(readlink -f "$1")
run_in_xvfb=$(readlink -f "$2")
mode=${3:-quiet}
options=()
want_status=0
if [ "$mode" = full-log ]; then
  options=(--frame-log /dev/full)
  want_status=4
fi

if [ -z "${MARQUEE_QUIET_SESSION_DISPLAY:-}" ]; then
  for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null ||
      { echo "SKIPPED: $tool is not installed (apt-get install xvfb xdotool)"; exit 77; }
  done
  MARQUEE_QUIET_SESSION_DISPLAY=1 exec "$run_in_xvfb" "$0" "$@"
fi

work=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  echo "--- standard error:"; cat "$work/stderr"
  exit 1
}

( cd "$work" && exec "$marquee" --scale 1 "${options[@]}" > "$work/stdout" 2> "$work/stderr" ) &
app_pid=$!
wait_for_window 300

# The keys queue up in order, so a slow machine only makes the run take longer: Up ends
# the title, F2 on the empty script beeps, Esc asks the save question, N ends.
for key in Up F2 Escape n; do
  sleep 1
  xdotool key "$key"
done
for _ in $(seq 300); do
  kill -0 "$app_pid" 2> /dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2> /dev/null && fail "marquee did not end after Esc and N"
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq "$want_status" ] || fail "marquee ended with status $status, expected $want_status"
if [ "$mode" = full-log ]; then
  [ "$(wc -l < "$work/stderr")" -eq 1 ] &&
    grep -q "cannot write the frame log /dev/full: No space left on device" "$work/stderr" ||
    fail "standard error does not say once that the frame log could not be written"
  echo "passed: the session went on, and the log's failure was told once"
else
  [ -s "$work/stderr" ] && fail "marquee wrote to standard error"
  echo "passed: nothing on standard error"
fi
