#!/usr/bin/env bash
# The licence is said alike everywhere it is said: `marquee --version` keeps its first
# line "marquee X.Y.Z" and names GPL-2.0-or-later after it, the manual page's COPYRIGHT
# section and the README name it, LICENSE holds the GPL-2 text, and the package's
# copyright file is machine-readable: every paragraph that names files has a Copyright
# and a License, every licence it names has its text or reference in a stand-alone
# paragraph, and every file it names by path is in the source tree.
#
#   check_licence.sh MARQUEE SOURCE_DIR
set -u
marquee=$1
source_dir=$2
copyright=$source_dir/packaging/copyright
status=0
failed() { echo "FAILED: $*"; status=1; }

version_text=$("$marquee" --version)
echo "$version_text" | head -n 1 | grep -qxE 'marquee [0-9]+\.[0-9]+\.[0-9]+' ||
  failed "the first line of --version is '$(echo "$version_text" | head -n 1)'"
echo "$version_text" | tail -n +2 | grep -q 'GPL-2.0-or-later' ||
  failed "--version does not name GPL-2.0-or-later after its first line"

sed -n '/^\.SH COPYRIGHT/,/^\.SH /p' "$source_dir/docs/marquee.1" | sed 's/\\-/-/g' |
  grep -q 'GPL-2.0-or-later' || failed "the manual page has no COPYRIGHT section naming GPL-2.0-or-later"
grep -q 'GPL-2.0-or-later' "$source_dir/README.md" || failed "the README does not name GPL-2.0-or-later"

license=$source_dir/LICENSE
grep -q 'or (at your option) any later' "$license" || failed "LICENSE does not say 'or any later version'"
grep -q 'GNU GENERAL PUBLIC LICENSE' "$license" && grep -q 'Version 2, June 1991' "$license" ||
  failed "LICENSE does not hold the GPL-2 text"
if [ -r /usr/share/common-licenses/GPL-2 ]; then
  lines=$(wc -l < /usr/share/common-licenses/GPL-2)
  tail -n "$lines" "$license" | cmp -s - /usr/share/common-licenses/GPL-2 ||
    failed "LICENSE does not end with the whole GPL-2 text"
fi

head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  failed "the copyright file does not begin with the machine-readable format's Format line"
# One record a paragraph: paragraph number, field, first line of the value.
fields=$(awk 'BEGIN { p = 0 } /^$/ { p++; next } /^[A-Za-z-]+:/ { f = $0; sub(/:.*/, "", f); v = $0; sub(/^[^:]*:[ \t]*/, "", v);
                                                  print p "\t" f "\t" v; next }
              /^[ \t]/ && f != "" { cont[p "\t" f]++ }
              END { for (k in cont) print k "\tcontinued" }' "$copyright")
# Stand-alone licence paragraphs: a License field and no Files field, with text below.
standalone=$(echo "$fields" | awk -F'\t' '$3 == "continued" { if ($2 == "License") text[$1] = 1; next }
                                          $2 == "Files" { files[$1] = 1 } $2 == "License" { lic[$1] = $3 }
                                          END { for (p in lic) if (!(p in files) && p > 0 && (p in text)) print lic[p] }' | sort)
used=$(echo "$fields" | awk -F'\t' '$2 == "License" && $3 != "continued" { print $1 "\t" $3 }' |
       while IFS=$'\t' read -r paragraph names; do
         echo "$standalone" | grep -qxF -- "$names" && continue  # a stand-alone paragraph itself
         echo "$names" | sed 's/ and /\n/g; s/ or /\n/g'
       done | sort -u)
for name in $used; do
  echo "$standalone" | grep -qxF -- "$name" || failed "the copyright file names licence '$name' without its text"
done
echo "$used" | grep -qi 'none' && failed "the copyright file still names no licence"
while read -r paragraph; do
  failed "paragraph $((paragraph + 1)) names files without a Copyright and a License"
done < <(echo "$fields" | awk -F'\t' '$3 == "continued" { next }
                                 $2 == "Files" { files[$1] = 1 } $2 == "Copyright" { c[$1] = 1 } $2 == "License" { l[$1] = 1 }
                                 END { for (p in files) if (!(p in c) || !(p in l)) print p }')
# Every path named without a wildcard is a file of the source tree.
paths=$(awk '/^Files:/ { on = 1; sub(/^Files:/, "") } /^[^ \t]/ && !/^Files:/ { on = 0 } on { print }' "$copyright" |
        tr -s ' \t' '\n\n' | grep -v '^$' | grep -v '[*?]')
for path in $paths; do
  [ -e "$source_dir/$path" ] || failed "the copyright file names $path, which is not in the source tree"
done

[ "$status" -eq 0 ] && echo "the licence is GPL-2.0-or-later in --version, the manual page, the README, LICENSE and the copyright file"
exit "$status"
