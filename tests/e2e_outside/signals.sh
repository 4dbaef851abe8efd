#!/usr/bin/env bash
# A signal that ends marquee (SIGTERM, SIGHUP, SIGINT) in any screen first writes the
# text to a rescue file beside where a save would go, names it on standard error, and
# then ends the process by that signal; later signals, of any kind, wait for the rescue.
# Each case runs the real binary headless: the script brings the program to a screen,
# dumps "ready" and holds in real time until the test sends the signals.
#
#   signals.sh MARQUEE
. "$(dirname "$0")/common.bash"

# start [PREFIX...]: runs the case in the background (PREFIX runs it, "env X=Y" say) in
# files/, the start directory and drive D:, and waits until it has dumped "ready";
# $pid is the process.
start() {
  rm -f "$run/dumps/ready."*
  ( cd "$run/files" && exec "$@" "$marquee" --headless --script "$run/script" --dump-dir "$run/dumps" \
      --drive "D=$run/files" $open 2> "$run/stderr" ) &
  pid=$!
  for _ in $(seq 2000); do
    [ -f "$run/dumps/ready.cursor" ] && return 0
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.01
  done
  fail "the run did not reach its ready dump"
  kill -KILL "$pid" 2> /dev/null
  return 1
}
open=""

# finish_run: waits for the case and leaves its exit status in $status.
finish_run() {
  { wait "$pid"; } 2>/dev/null
  status=$?
}

# send SIGNAL...: starts the case, sends the signals back to back, and waits for it.
send() {
  start || { status=-1; return; }
  local signal
  for signal in "$@"; do kill "-$signal" "$pid"; done
  finish_run
}

# status_of SIGNAL: the exit status a shell reports for an end by SIGNAL.
status_of() { echo $((128 + $(kill -l "$1"))); }

# ended_by_first FIRST SECOND: whether $status and standard error say the run ended by
# the first signal. The kernel keeps no order between two signals that are pending at
# the same moment (it hands over the lower number first), so when the second came before
# the process could take the first, the lower-numbered of the two counts as the first.
ended_by_first() {
  local first=$(kill -l "$1") second=$(kill -l "$2")
  local earlier=$(( first < second ? first : second ))
  { [ "$status" -eq $((128 + first)) ] || [ "$status" -eq $((128 + earlier)) ]; } &&
    grep -q "ended by signal $((status - 128)) " "$run/stderr"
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

# In the prompter display, with a loaded script that was changed: NAME.T22.save beside
# the loaded file.
new_case display_int <<'S'
key Space
key F5
key Enter
key Down
key Down
key Enter
key Down
key End
type  again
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
cmp -s "$run/files/talks/SHOW.T22.save" <(line "Good evening"; line "and welcome again") ||
  fail "talks/SHOW.T22.save is missing or wrong: $(ls "$run/files" "$run/files/talks")"

# On the help screen with an empty text: nothing is written and nothing said; the
# signal still ends it.
new_case help_empty <<'S'
key Space
key F1
dump ready
hold 20000
S
send TERM
[ "$status" -eq 143 ] || fail "exit status $status, expected 143"
[ -z "$(ls -A "$run/files")" ] || fail "files were written for an empty text: $(ls -A "$run/files")"
[ -s "$run/stderr" ] && fail "something was said for an empty text"

# Two signals back to back, in each pair of kinds, at rest in the editor, while the
# display scrolls and during a load (the conversion is under way when the script's
# hold comes: with no pace between commands, it comes at the conversion's first look
# for Esc). The rescue holds the text exactly, every time, and the process ends by the
# first signal.
typed_text() { line "Typed before the end"; line "of the session"; }
type_text='key Space
type Typed before the end
key Enter
type of the session'
rounds=${SIGNAL_ROUNDS:-20}
for place in rest display load; do
  case $place in
    rest) body="$type_text
dump ready
hold 20000" ;;
    display) body="$type_text
key F3
key Space
wait 200
dump ready
hold 20000" ;;
    load) body="$type_text
key F5
key N
pace 0
key Enter
dump ready
hold 20000" ;;
  esac
  for pair in TERM+HUP HUP+HUP INT+TERM TERM+TERM; do
    new_case "pair_${place}_$pair" <<< "$body"
    [ "$place" = load ] && for i in $(seq 3000); do echo "Line $i of a long speech that the load converts."; done > "$run/files/speech.txt"
    first=${pair%+*}
    for round in $(seq "$rounds"); do
      rm -f "$run/files/"*.save
      send "$first" "${pair#*+}"
      ended_by_first "$first" "${pair#*+}" || fail "round $round: exit status $status, expected $(status_of "$first")"
      cmp -s "$run/files/UNTITLED.T22.save" <(typed_text) || fail "round $round: the rescue does not hold the text: $(ls "$run/files")"
      grep -q "saved in $run/files/UNTITLED.T22.save" "$run/stderr" || fail "round $round: stderr does not name the rescue"
    done
    case $place in
      display) [ -f "$run/dumps/ready.ppm" ] || fail "the run did not reach the display" ;;
      load) grep -q "Converting Line" "$run/dumps/ready.txt" || fail "the signals did not come during the load" ;;
    esac
  done
done

# A text as its last load or save left it is in its file already: no rescue, nothing
# said.
new_case unchanged_open <<'S'
key Space
dump ready
hold 20000
S
{ line "Opened and left as it was"; } > "$run/files/talk.T22"
open="--open talk.T22"
send TERM HUP
open=""
{ [ "$status" -eq 143 ] || [ "$status" -eq 129 ]; } || fail "exit status $status, expected 143"
[ "$(ls "$run/files")" = "talk.T22" ] || fail "a rescue was written for an unchanged text: $(ls "$run/files")"
[ -s "$run/stderr" ] && fail "something was said for an unchanged text: $(cat "$run/stderr")"

new_case unchanged_after_save <<'S'
key Space
type Saved just now
key F10
type saved
key Enter
dump ready
hold 20000
S
send HUP HUP
[ "$status" -eq 129 ] || fail "exit status $status, expected 129"
[ "$(ls "$run/files")" = "SAVED.T22" ] || fail "a rescue was written right after a save: $(ls "$run/files")"
[ -s "$run/stderr" ] && fail "something was said right after a save: $(cat "$run/stderr")"

# Neither the save directory nor the start directory can take the rescue: it goes to
# the state directory ($XDG_STATE_HOME/marquee, made when missing). Root writes into
# read-only directories, so a root run is made as an unprivileged user.
as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups); fi
# That user may not reach the build tree (a checkout under a private folder, as mktemp -d
# makes): the program and its font are copied where it can, and those runs use the copy.
marquee_as_user=$marquee
if [ "${#as_user[@]}" -gt 0 ] && ! "${as_user[@]}" test -x "$marquee"; then
  mkdir -p "$work/bin"
  cp "$marquee" "$work/bin/marquee"
  font=$(dirname "$marquee")/22col.fnt
  [ -f "$font" ] && cp "$font" "$work/bin/"
  chmod -R a+rX "$work/bin"
  chmod 755 "$work"
  marquee_as_user=$work/bin/marquee
fi
new_case start_dir_removed <<'S'
key Space
type A folder that went
dump ready
hold 20000
S
mkdir -p "$run/state"
chmod 777 "$run" "$run/files" "$run/dumps" "$run/state"
chmod 755 "$work"
marquee=$marquee_as_user start "${as_user[@]}" env "XDG_STATE_HOME=$run/state/deeper"
rm -rf "$run/files"
kill -TERM "$pid"; kill -HUP "$pid"
finish_run
ended_by_first TERM HUP || fail "exit status $status, expected 143"
cmp -s "$run/state/deeper/marquee/UNTITLED.T22.save" <(line "A folder that went") ||
  fail "the rescue is not in the state directory: $(find "$run/state")"
grep -q "saved in $run/state/deeper/marquee/UNTITLED.T22.save" "$run/stderr" || fail "stderr does not name the rescue"

new_case directories_locked <<'S'
key Space
type For a locked folder
key F10
key Esc
dump ready
hold 20000
S
mkdir -p "$run/files/locked" "$run/home"
chmod 777 "$run" "$run/dumps" "$run/home"
chmod 755 "$work"
chmod 555 "$run/files"
send_locked() {
  marquee=$marquee_as_user start "${as_user[@]}" env -u XDG_STATE_HOME "HOME=$run/home" || return
  kill -INT "$pid"; kill -TERM "$pid"
  finish_run
}
send_locked
chmod 755 "$run/files"
ended_by_first INT TERM || fail "exit status $status, expected 130"
cmp -s "$run/home/.local/state/marquee/UNTITLED.T22.save" <(line "For a locked folder") ||
  fail "the rescue is not in ~/.local/state/marquee: $(find "$run/home")"
[ -z "$(ls -A "$run/files" | grep -v locked)" ] || fail "something was written into the locked folder"

# A terminal closed under an interactive shell: the shell passes its SIGHUP on and the
# kernel sends its own, a fraction of a millisecond apart.
new_case closed_terminal <<'S'
key Space
type Typed in a terminal
dump ready
hold 20000
S
for round in 1 2 3 4 5; do
  rm -f "$run/files/"*.save "$run/dumps/ready."*
  if ! python3 "$(dirname "$0")/close_terminal.py" "$run/dumps/ready.cursor" \
      "cd '$run/files' && '$marquee' --headless --script '$run/script' --dump-dir '$run/dumps' 2> '$run/stderr'"; then
    fail "round $round: the terminal could not be run"
    continue
  fi
  for _ in $(seq 500); do [ -f "$run/files/UNTITLED.T22.save" ] && ! pgrep -f "$run/script" > /dev/null && break; sleep 0.01; done
  cmp -s "$run/files/UNTITLED.T22.save" <(line "Typed in a terminal") || fail "round $round: no rescue after the terminal closed: $(ls "$run/files")"
done

finish signals
