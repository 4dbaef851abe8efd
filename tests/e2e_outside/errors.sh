#!/usr/bin/env bash
# Whatever stops marquee before it starts says so in one line on standard error, with
# nothing on standard output and the exit status of the manual page.
#
#   errors.sh MARQUEE
. "$(dirname "$0")/common.bash"

touch "$work/a-file"
# expect STATUS TEXT COMMAND...: runs COMMAND (marquee is "$marquee") in the work directory.
expect() {
  local want=$1 text=$2
  shift 2
  case_name="$*"
  run="$work/run"
  mkdir -p "$run"
  (cd "$work" && "$@" > "$run/stdout" 2> "$run/stderr")
  local status=$?
  [ "$status" -eq "$want" ] || fail "exit status $status, expected $want"
  [ -s "$run/stdout" ] && fail "standard output: $(cat "$run/stdout")"
  [ "$(wc -l < "$run/stderr")" -eq 1 ] || fail "not one line on standard error"
  grep -q -- "$text" "$run/stderr" || fail "standard error does not say '$text'"
}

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
finish errors
