#!/usr/bin/env bash
# CI's check of the Debian package, on a machine it may change (run as root, or through
# sudo): builds the package, installs it with dpkg, runs the installed program from
# another directory, checks its manual page and desktop entry where they were
# installed, runs lintian (errors fail), and removes the package again with nothing of
# it left behind.
#
#   scripts/check-package.sh
set -eu
here=$(readlink -f "$(dirname "$(readlink -f "$0")")/..")
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"$here/scripts/install-deps.sh" --tests

deb=$("$here/scripts/build-package.sh")
echo "package: $deb"
version=$(dpkg-deb -f "$deb" Version)

work=$(mktemp -d)
installed=0
cleanup() {
  [ "$installed" -eq 1 ] && "${sudo_cmd[@]}" dpkg --purge marquee > /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

"${sudo_cmd[@]}" dpkg -i "$deb" > "$work/dpkg.log" || { cat "$work/dpkg.log"; fail "dpkg -i"; }
installed=1
dpkg-query -L marquee > "$work/files"

[ "$(command -v marquee)" = /usr/bin/marquee ] || fail "marquee is not /usr/bin/marquee on the PATH"
[ "$(marquee --version | head -n 1)" = "marquee $version" ] ||
  fail "marquee --version begins with '$(marquee --version | head -n 1)'"
marquee --version | grep -q GPL-2.0-or-later || fail "marquee --version does not name the licence"
echo "installed: $(marquee --version | head -n 1)"

# A headless run far from the build tree: the display starts only when the font is
# found, here in the installed data directory (a missing font is a beep).
mkdir "$work/elsewhere"
cat > "$work/display.script" << 'SCRIPT'
type Installed
key F3
wait 300
beeps 0
dump display
quit
SCRIPT
(cd "$work/elsewhere" && marquee --headless --script "$work/display.script" --dump-dir "$work") ||
  fail "the installed program's headless run failed"
[ -s "$work/display.ppm" ] || fail "the display did not start"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the run left files in its directory: $(ls -A "$work/elsewhere")"
echo "installed program runs headless and finds its font"

warnings=$(MANWIDTH=80 man --warnings marquee 2>&1 > /dev/null) || fail "man marquee"
[ -z "$warnings" ] || fail "man marquee warns: $warnings"
desktop-file-validate /usr/share/applications/marquee.desktop || fail "desktop-file-validate"
echo "manual page and desktop entry are in place"

lintian_status=0
lintian --fail-on error "$deb" > "$work/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors"
echo "lintian: no errors"

"${sudo_cmd[@]}" dpkg --purge marquee > /dev/null
installed=0
left=()
while read -r path; do
  # A directory that other packages share stays, and belongs to them.
  [ -e "$path" ] && ! dpkg-query -S "$path" > /dev/null 2>&1 && left+=("$path")
done < "$work/files"
[ ${#left[@]} -eq 0 ] || fail "left after dpkg --purge: ${left[*]}"
echo "removed with nothing left: package check passed"
