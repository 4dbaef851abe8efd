#!/usr/bin/env bash
# `cmake --install` into a fresh prefix puts exactly the program, its font, the manual
# page, the desktop entry, the icons and the package documents where a desktop and man
# look for them, and the program installed there, started from another directory,
# finds its font in the installed data directory.
#
#   check_install_layout.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }

expected="bin/marquee
share/applications/marquee.desktop
share/doc/marquee/changelog.gz
share/doc/marquee/copyright
share/icons/hicolor/128x128/apps/marquee.png
share/icons/hicolor/48x48/apps/marquee.png
share/icons/hicolor/scalable/apps/marquee.svg
share/man/man1/marquee.1.gz
share/marquee/22col.fnt"
actual=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] ||
  fail "installed files differ:$(diff <(echo "$expected") <(echo "$actual") | sed 's/^/\n  /')"

# A PNG's width and height are the 32-bit numbers at bytes 16 and 20.
for size in 48 128; do
  dimensions=$(od -An -tu1 -j16 -N8 "$work/prefix/share/icons/hicolor/${size}x${size}/apps/marquee.png" |
               awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$dimensions" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dimensions"
done

mkdir "$work/elsewhere"
printf 'type Installed\nkey F3\nwait 300\nbeeps 0\ndump display\nquit\n' > "$work/display.script"
(cd "$work/elsewhere" && "$work/prefix/bin/marquee" --headless --script "$work/display.script" \
   --dump-dir "$work") || fail "the installed program did not start its display (font not found?)"
[ -s "$work/display.ppm" ] || fail "no dump of the display"
echo "installed layout as expected; the installed program finds its font"
