#!/usr/bin/env bash
# Renders the icon's PNG sizes from assets/marquee.svg (run by hand after a change to
# the drawing; the PNGs are committed). Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
assets=$(dirname "$(readlink -f "$0")")/../assets
for size in 48 128; do
  rsvg-convert --width "$size" --height "$size" "$assets/marquee.svg" -o "$assets/marquee-$size.png"
done
