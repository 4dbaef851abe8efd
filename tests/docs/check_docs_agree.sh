#!/usr/bin/env bash
# `marquee --help`, the manual page and the README's option table name the same
# options: every option in --help is described in the manual page's OPTIONS section and
# in the README's table, and neither describes an option that --help lacks. The manual
# page's header names the version that --version prints.
#
#   check_docs_agree.sh MARQUEE MANUAL_PAGE README
set -u
marquee=$1
manual=$2
readme=$3

options_in() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }

help_options=$("$marquee" --help | grep -E '^[[:space:]]+--' | options_in)
[ -n "$help_options" ] || { echo "FAILED: marquee --help lists no options"; exit 1; }

# The OPTIONS section's item lines (the line after each .TP), with groff's \- as -.
manual_options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$manual" | sed 's/\\-/-/g' |
                 awk 'item { print; item = 0 } /^\.TP/ { item = 1 }' | options_in)
# The rows of the README's option table.
readme_options=$(grep -E '^\| `--' "$readme" | options_in)

status=0
compare() {  # NAME LIST: options of --help missing from LIST, and the other way round
  local missing extra
  missing=$(comm -23 <(echo "$help_options") <(echo "$2"))
  extra=$(comm -13 <(echo "$help_options") <(echo "$2"))
  if [ -n "$missing" ]; then echo "FAILED: in --help but not in $1:" $missing; status=1; fi
  if [ -n "$extra" ]; then echo "FAILED: in $1 but not in --help:" $extra; status=1; fi
}
compare "the manual page" "$manual_options"
version=$("$marquee" --version | head -n 1)
grep -q "^\.TH .*\"$version\"" "$manual" ||
  { echo "FAILED: the manual page's .TH line does not name \"$version\""; status=1; }
compare "the README's option table" "$readme_options"
[ "$status" -eq 0 ] && echo "the manual page and the README describe the options of $version"
exit "$status"
