#!/usr/bin/env bash
# Names only a host file system can make: two host names with one DOS form (bytes that
# code page 437 cannot show, or letter case), and names that end in a blank. Every
# entry of the file list opens, and a save over it writes, exactly its own file or
# directory. Each case runs the real binary headless in a fresh directory (drive D:).
#
#   names.sh MARQUEE
. "$(dirname "$0")/common.bash"

# run_case NAME: runs the script on stdin in $work/NAME/files after `setup` made them.
run_case() {
  new_case "$1"
  ( cd "$run/files" && setup && "$marquee" --headless --script "$run/script" \
      --dump-dir "$run/dumps" --drive "D=$run/files" > /dev/null 2> "$run/stderr" )
  local status=$?
  [ "$status" -eq 0 ] || { fail "exit status $status"; cat "$run/stderr"; }
}

colliding() {
  line "the first file" > $'a\xfe.t22'
  line "the second file" > $'a\xff.t22'
}

# The list shows the two as a?.t22 and a?~2.t22; each opens its own file.
for pick in first second; do
  setup() { colliding; }
  down=""; [ "$pick" = second ] && down="key Down"
  run_case "load_$pick" <<S
key Space
key F5
$down
dump list
key Enter
dump editor
quit
S
  grep -q "a?.t22" "$run/dumps/list.txt" && grep -q "a?~2.t22" "$run/dumps/list.txt" ||
    fail "the list does not show both names: $(grep -o 'a?[^ ]*' "$run/dumps/list.txt" | tr '\n' ' ')"
  grep -q "the $pick file" "$run/dumps/editor.txt" || fail "the $pick entry did not open the $pick file"
done

# A save over the second entry writes the second file and leaves the first alone.
setup() { colliding; }
run_case save_second <<'S'
key Space
type new words
key F10
key Down
key Enter
key y
dump editor
quit
S
cmp -s "$run/files/"$'a\xff.t22' <(line "new words") || fail "the second file does not hold the save"
cmp -s "$run/files/"$'a\xfe.t22' <(line "the first file") || fail "the first file changed"
[ "$(ls -A "$run/files" | wc -l)" -eq 2 ] || fail "files were added: $(ls -A "$run/files")"

# Names that differ only in letter case are two entries as well.
setup() { line "upper case" > TALK.T22; line "lower case" > talk.t22; }
run_case case_second <<'S'
key Space
key F5
key Down
key Enter
dump editor
quit
S
grep -q "lower case" "$run/dumps/editor.txt" || fail "the second entry did not open talk.t22"

# A file and a directory whose names end in a blank: listed with "?" for the blank,
# and Enter opens them.
setup() { printf 'TRAILING BLANK\r\n' > "trail "; mkdir "tdir "; line "inside" > "tdir /inside.t22"; }
run_case trailing_blank <<'S'
key Space
key F5
dump list
key Enter
dump inside
key Down
key Down
key Enter
dump editor
quit
S
grep -q "\[TDIR?" "$run/dumps/list.txt" || fail "the directory is not listed as TDIR?"
grep -q "trail?" "$run/dumps/list.txt" || fail "the file is not listed as trail?"
grep -q "inside.t22" "$run/dumps/inside.txt" || fail "Enter on [TDIR?] did not list the directory"
grep -q "inside" "$run/dumps/editor.txt" || fail "the file in the directory did not open"
grep -q "disk error" "$run/dumps/"*.txt && fail "a disk error was shown"
run_case trailing_blank_file <<'S'
key Space
key F5
key Down
key Enter
dump editor
quit
S
grep -q "TRAILING BLANK" "$run/dumps/editor.txt" || fail "Enter on trail? did not load it"

finish names
