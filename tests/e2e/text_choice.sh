#!/usr/bin/env bash
# How --present's outputs draw the display's text area (--text), in a headless session
# through the title, the editor, the display scrolling and the editor again:
# - without --text, the shipped 22col.fnt gives crisp text and a 22col.fnt of one's own
#   (one glyph changed) gives pixels, on the operator's output and on the talent's;
# - crisp and pixels differ only while the display is up (the talent's output shows
#   standby everywhere else): the title and the editor stay the machine's picture;
# - where the face is there, crisp differs from pixels in the display on both outputs,
#   also with one's own font when --text crisp forces it. Where it is missing (told on
#   standard error), that part is skipped and so is the test (exit status 77).
#
#   text_choice.sh MARQUEE SHIPPED_FONT
set -u
marquee=$(readlink -f "$1")
shipped_font=$(readlink -f "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAILED: $*"; status=1; }

for i in $(seq 1 30); do printf '%-22s\r\n' "Line $i of the talk"; done > "$work/talk.t22"
# Past the title, the display filled, the go, scrolling, Esc back to the editor.
printf 'key Space\nwait 300\nkey F3\nwait 500\nkey Space\nwait 1500\nkey Esc\nwait 500\nquit\n' \
  > "$work/session.script"
# One's own font: the shipped one with a pixel of '~' (code 126, row 16) turned over, a
# glyph the talk never shows.
cp "$shipped_font" "$work/own.fnt"
at=$((7 + 2 * (16 * 95 + 94)))
byte=$(od -An -tu1 -j "$at" -N1 "$work/own.fnt" | tr -d ' ')
printf "\\$(printf '%03o' $((byte ^ 0x80)))" |
  dd of="$work/own.fnt" bs=1 seek="$at" conv=notrunc status=none

# run NAME FONT [OPTIONS...]: the session with FONT (shipped or own) in the start
# directory; its frames in $work/NAME/operator and $work/NAME/talent.
run() {
  local name=$1 font=$2
  shift 2
  local dir="$work/$name"
  mkdir -p "$dir/files"
  cp "$work/talk.t22" "$dir/files/"
  [ "$font" = own ] && cp "$work/own.fnt" "$dir/files/22col.fnt"
  if ! ( cd "$dir/files" && "$marquee" --headless --script "$work/session.script" \
           --drive "D=$dir/files" --open talk.t22 --present 5@240 --present-frames "$dir/operator" \
           --present-talent "$dir/talent" "$@" > "$dir/stdout" 2> "$dir/stderr" ); then
    fail "$name: the run failed: $(cat "$dir/stderr")"
  fi
}
run shipped shipped
run shipped-crisp shipped --text crisp
run shipped-pixels shipped --text pixels
run own own
run own-pixels own --text pixels
run own-crisp own --text crisp

same() { diff -rq "$work/$1/$3" "$work/$2/$3" > /dev/null; }
for output in operator talent; do
  same shipped shipped-crisp "$output" ||
    fail "the shipped font without --text is not crisp on the $output's output"
  same own own-pixels "$output" ||
    fail "one's own font without --text is not pixels on the $output's output"
done

# A frame whose picture is black all over (past the PPM's three header lines).
black() { [ "$(tail -n +4 "$1" | tr -d '\000' | head -c 1 | wc -c)" -eq 0 ]; }
# How many frames of OUTPUT differ between runs A and B while the display is up; false
# (and said on standard error) when one differs while it is not.
display_differences() {
  local a=$1 b=$2 output=$3 n=0 frame name ok=0
  for frame in "$work/$a/$output"/frame-*.ppm; do
    name=$(basename "$frame")
    cmp -s "$frame" "$work/$b/$output/$name" && continue
    if black "$work/$a/talent/$name"; then
      echo "FAILED: $a and $b differ in the $output's $name, where the display is not up" >&2
      ok=1
    fi
    n=$((n + 1))
  done
  echo "$n"
  return "$ok"
}
# The session shows the display in some frames and standby in others.
shown=0 standby=0
for frame in "$work/shipped-pixels/talent"/frame-*.ppm; do
  if black "$frame"; then standby=$((standby + 1)); else shown=$((shown + 1)); fi
done
[ "$shown" -ge 5 ] && [ "$standby" -ge 2 ] ||
  fail "the session's frames show the display $shown times and standby $standby times"
crisp_operator=$(display_differences shipped-crisp shipped-pixels operator) || status=1
crisp_talent=$(display_differences shipped-crisp shipped-pixels talent) || status=1
own_operator=$(display_differences own-crisp own-pixels operator) || status=1

if grep -q "the text area shows the font's pixels" "$work/shipped-crisp/stderr"; then
  echo "crisp text's face is missing here ($(head -1 "$work/shipped-crisp/stderr")):"
  echo "its frames were not checked against the pixels'"
  [ "$status" -eq 0 ] && exit 77
  exit "$status"
fi
for run_name in shipped-crisp own-crisp; do
  [ -s "$work/$run_name/stderr" ] && fail "$run_name wrote on standard error: $(cat "$work/$run_name/stderr")"
done
[ "$crisp_operator" -gt 0 ] || fail "crisp text is drawn as pixels on the operator's output"
[ "$crisp_talent" -gt 0 ] || fail "crisp text is drawn as pixels on the talent's output"
[ "$own_operator" -gt 0 ] || fail "--text crisp does not force the face with one's own font"
[ "$status" -eq 0 ] &&
  echo "text drawing: crisp by default with the shipped font ($crisp_operator operator, $crisp_talent talent frames of the display differ from pixels), pixels with one's own, the same elsewhere"
exit "$status"
