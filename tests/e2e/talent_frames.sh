#!/usr/bin/env bash
# The talent's output of a headless run (--present-talent): standby while the editor is
# up, the operator's display frame by frame while the display runs, turned as
# --talent-orientation says, with the reading line's arrows under --talent-marker; and
# the operator's own pictures untouched by any of it.
#
#   talent_frames.sh MARQUEE TALENT_CHECK
set -u
marquee=$(readlink -f "$1")
check=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for look in "none" "mirror" "flip" "turn" "mirror marker"; do
  read -r orientation marker <<< "$look"
  run="$work/${orientation}${marker:+-$marker}"
  mkdir -p "$run/files"
  for i in $(seq 1 30); do printf '%-22s\r\n' "Line $i of the talk"; done > "$run/files/talk.t22"
  # Both outputs draw the display's text as the machine does, so that the talent's frames
  # can be the operator's turned, pixel for pixel.
  options=(--text pixels --talent-orientation "$orientation")
  [ -n "$marker" ] && options+=(--talent-marker)
  if ! ( cd "$run/files" && "$marquee" --headless --script "$here/talent/frames.script" \
           --drive "D=$run/files" --open talk.t22 --present 10@240 --present-frames "$run/operator" \
           --present-talent "$run/talent" "${options[@]}" > "$run/stdout" 2> "$run/stderr" ); then
    echo "$look: the run failed:"; cat "$run/stderr"; status=1; continue
  fi
  runs=$("$check" "$run/operator" "$run/talent" "$orientation" $marker) || {
    echo "$look: the talent's frames are wrong ($runs)"; status=1; continue; }
  # Standby in the editor, the display from its fill to Esc, standby again.
  if ! [[ "$runs" =~ ^standby\ [0-9]+,\ display\ [0-9]+,\ standby\ [0-9]+$ ]]; then
    echo "$look: the frames run $runs, not standby, display, standby"; status=1; continue
  fi
  display=$(sed -E 's/.*display ([0-9]+).*/\1/' <<< "$runs")
  # The display is up from F3 to Esc: 0.5 s to the go and 1.5 s of scrolling, at 10 Hz.
  if [ "$display" -lt 18 ] || [ "$display" -gt 24 ]; then
    echo "$look: $display frames of the display, expected about 20 ($runs)"; status=1
  fi
  echo "$look: $runs"
done
# The operator's pictures are the same whatever the talent's look.
for other in "$work"/mirror "$work"/flip "$work"/turn "$work"/mirror-marker; do
  if ! diff -rq "$work/none/operator" "$other/operator" > /dev/null; then
    echo "the operator's pictures change with the talent's look ($(basename "$other"))"; status=1
  fi
done
[ "$status" -eq 0 ] && echo "the talent's frames: standby, the display turned, standby"
exit "$status"
