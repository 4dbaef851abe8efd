#!/usr/bin/env bash
# A signal that ends marquee (SIGTERM, SIGHUP, SIGINT) in any screen first writes the
# text to a rescue file beside where a save would go, names it on standard error, and
# then ends the process by that signal. Each case runs the real binary headless: the
# script brings the program to a screen, dumps "ready" and holds in real time until the
# test sends the signal.
#
#   signals.sh MARQUEE
. "$(dirname "$0")/common.bash"

# send SIGNAL: runs the case until it has dumped "ready", sends SIGNAL, and leaves the
# exit status in $status.
send() {
  ( cd "$run/files" && exec "$marquee" --headless --script "$run/script" --dump-dir "$run/dumps" \
      --drive "D=$run/files" 2> "$run/stderr" ) &
  local pid=$!
  for _ in $(seq 400); do
    [ -f "$run/dumps/ready.cursor" ] && break
    sleep 0.025
  done
  kill "-$1" "$pid"
  { wait "$pid"; } 2>/dev/null
  status=$?
}

# In the editor: the text goes to UNTITLED.T22.save in the start directory.
new_case editor_term <<'S'
key Space
type First line
key Enter
type second line
dump ready
hold 20000
S
send TERM
[ "$status" -eq 143 ] || fail "exit status $status, expected 143 (SIGTERM)"
if ! cmp -s "$run/files/UNTITLED.T22.save" <(line "First line"; line "second line"); then
  fail "UNTITLED.T22.save does not hold the text as a save writes it"
fi
grep -q "saved in $run/files/UNTITLED.T22.save" "$run/stderr" || fail "stderr does not name the rescue file"

# In the save dialog, at the overwrite question of an existing file: the old file
# stays as it was, no temporary file is left, and the rescue takes the next free name.
new_case dialog_hup <<'S'
key Space
type new words
key F10
type talk
key Enter
dump ready
hold 20000
S
printf 'old words\r\n' > "$run/files/talk.T22"
printf 'an older rescue' > "$run/files/UNTITLED.T22.save"
send HUP
[ "$status" -eq 129 ] || fail "exit status $status, expected 129 (SIGHUP)"
grep -q "File Exists, Overwrite?" "$run/dumps/ready.txt" || fail "the run did not reach the overwrite question"
[ "$(cat "$run/files/talk.T22")" = $'old words\r' ] || fail "talk.T22 changed"
[ "$(cat "$run/files/UNTITLED.T22.save")" = "an older rescue" ] || fail "an existing file was overwritten"
cmp -s "$run/files/UNTITLED.T22.2.save" <(line "new words") || fail "UNTITLED.T22.2.save is missing or wrong"
[ -z "$(find "$run/files" -name '.*' -type f)" ] || fail "a hidden temporary file was left: $(ls -a "$run/files")"

# In the prompter display, with a loaded script: NAME.T22.save beside the loaded file.
new_case display_int <<'S'
key Space
key F5
key Enter
key Down
key Down
key Enter
key F2
key Space
wait 300
dump ready
hold 20000
S
mkdir -p "$run/files/talks"
{ line "Good evening"; line "and welcome"; } > "$run/files/talks/show.t22"
send INT
[ "$status" -eq 130 ] || fail "exit status $status, expected 130 (SIGINT)"
[ -f "$run/dumps/ready.ppm" ] || fail "the run did not reach the display"
cmp -s "$run/files/talks/SHOW.T22.save" "$run/files/talks/show.t22" || fail "talks/SHOW.T22.save is missing or wrong: $(ls "$run/files" "$run/files/talks")"

# On the help screen with an empty text: nothing is written, the signal still ends it.
new_case help_empty <<'S'
key Space
key F1
dump ready
hold 20000
S
send TERM
[ "$status" -eq 143 ] || fail "exit status $status, expected 143"
[ -z "$(ls -A "$run/files")" ] || fail "files were written for an empty text: $(ls -A "$run/files")"
grep -q "the text was empty" "$run/stderr" || fail "stderr does not say that there was nothing to save"

finish signals
