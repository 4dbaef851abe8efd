#!/usr/bin/env bash
# The README's pictures of crisp text: the prompter display's text in the middle of a
# scroll at 1080 and at 2160 lines (and mirrored at 1080), drawn crisp and as the font's
# pixels, at the same moment of the same run. Run by hand after a change to how the text
# is drawn; the PNGs are committed.
#
#   tools/crisp_screenshots.sh MARQUEE [OUT_DIR]
#
# MARQUEE is the built program (build/src/marquee); OUT_DIR defaults to docs/. Each run
# is headless (--present HZ@LINES --present-frames DIR) on virtual time, so the two
# drawings of a case show the same frame. The pictures are cut to two whole lines of
# text found in the pixel frame (the same rows and columns for both drawings), at the
# frame's full resolution. Needs ImageMagick (convert) and python3.
set -eu
marquee=$(readlink -f "${1:?usage: crisp_screenshots.sh MARQUEE [OUT_DIR]}")
here=$(dirname "$(readlink -f "$0")")
out=$(readlink -f "${2:-$here/../docs}")
for tool in convert python3; do
  command -v "$tool" > /dev/null || { echo "crisp_screenshots: $tool is not installed" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A text with accented letters from code page 437's upper half, converted on loading.
cat > "$work/talk.txt" << 'EOF'
Good evening. Café naïve, crème brûlée: Größe, mañana. Ça va? Ångström and Señor Müller pay £5 or ¥9, ½ off! ¿Qué? ¡Olé!

Our guests are the Quartet of Four, a juggler named Bo, and the weather.
EOF
# The display from the first line, the go, and 2.2 s of scrolling at the default delay.
cat > "$work/script" << 'EOF'
key Space
key F3
wait 300
key Space
wait 2200
quit
EOF

# run NAME LINES MIRRORED TEXT: the frames of one run in $work/NAME.
run() {
  local dir="$work/$1.run"
  mkdir -p "$dir"
  cp "$work/talk.txt" "$dir/"
  # SETUP.DAT: joystick, DefaultDelay, RegularMirror (0: mirrored), TextColor, BackColor, spares.
  printf ' 0  30  %d  15  0  0  0 \r\n' "$(( $3 ? 0 : 1 ))" > "$dir/SETUP.DAT"
  ( cd "$dir" && "$marquee" --headless --script "$work/script" --open talk.txt --present "4@$2" \
      --present-frames "$work/$1" --text "$4" > "$work/$1.out" 2>&1 ) || {
    echo "crisp_screenshots: the $1 run failed:" >&2
    cat "$work/$1.out" >&2
    exit 1
  }
  if [ "$4" = crisp ] && [ -s "$work/$1.out" ]; then
    echo "crisp_screenshots: the $1 run said:" >&2
    cat "$work/$1.out" >&2
    exit 1
  fi
}

# band PPM WIDTH MIRRORED: the crop (WxH+X+Y) of the first two whole lines of text below
# the top of the text area in the pixel frame PPM, WIDTH columns from the left edge of the text (the
# right edge when mirrored: columns are counted from the side the text starts at).
band() {
  python3 - "$1" "$2" "$3" << 'EOF'
import sys
path, width_wanted, mirrored = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1"
data = open(path, "rb").read()
# P6 header: magic, width, height, maxval, each followed by white space.
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    start = at
    while not data[at:at + 1].isspace():
        at += 1
    fields.append(data[start:at])
at += 1
w, h = int(fields[1]), int(fields[2])
pixels = data[at:]
back = pixels[0:3]
blank = back * w
ink = [pixels[y * w * 3:(y + 1) * w * 3] != blank for y in range(h)]
pitch = 32 * h / 200  # a script line is 32 source rows
# Lines stand a pitch apart: the boundary between two is the phase of that grid whose rows
# (with a row either side) hold the least ink.
def ink_at(phase):
    total, k = 0, 0
    while phase + k * pitch < h:
        y = round(phase + k * pitch)
        total += sum(ink[max(y - 1, 0):min(y + 2, h)])
        k += 1
    return total
scores = [ink_at(p) for p in range(int(pitch))]
least = min(scores)
# The middle of the longest run of phases with the least ink: the middle of the gap.
best, run_start, best_len = 0, None, 0
for p in range(len(scores) + 1):
    if p < len(scores) and scores[p] == least:
        if run_start is None:
            run_start = p
    elif run_start is not None:
        if p - run_start > best_len:
            best, best_len = (run_start + p - 1) // 2, p - run_start
        run_start = None
phase = best
# The first boundary clear of the picture's top (the area's edge cuts the line coming
# in), and the two lines below it.
top = phase
while top < pitch / 4:
    top += pitch
top = round(top)
bottom = min(round(top + 2 * pitch), h)
if not any(ink[top:bottom]):
    sys.exit("no text in the frame")
width = min(width_wanted, w)
left = w - width if mirrored else 0
print(f"{width}x{bottom - top}+{left}+{top}")
EOF
}

# shot NAME LINES MIRRORED WIDTH: docs/NAME_pixels.png and docs/NAME_crisp.png.
shot() {
  run "$1-pixels" "$2" "$3" pixels
  run "$1-crisp" "$2" "$3" crisp
  local last
  last=$(ls "$work/$1-pixels" | tail -1)
  [ -f "$work/$1-crisp/$last" ] || { echo "crisp_screenshots: the crisp run has no $last" >&2; exit 1; }
  local crop
  crop=$(band "$work/$1-pixels/$last" "$4" "$3")
  for drawing in pixels crisp; do
    convert "$work/$1-$drawing/$last" -crop "$crop" +repage -strip "$out/$1_$drawing.png"
  done
  echo "$1: $last, $crop: $out/$1_pixels.png $out/$1_crisp.png"
}

shot crisp_1080 1080 0 1440
shot crisp_2160 2160 0 1440
shot crisp_mirrored_1080 1080 1 1440
