#!/usr/bin/env bash
# The deliberate step that regenerates expected dumps for review:
#   tests/e2e/update.sh BUILD_DIR [CASE ...]
# Review every changed file (git diff, and the .ppm files as pictures) before committing.
set -eu
build=$(readlink -f "$1"); shift
here=$(dirname "$(readlink -f "$0")")
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  for d in "$here"/*/; do [ -f "$d/script" ] && cases+=("$(basename "$d")"); done
fi
for c in "${cases[@]}"; do
  "$here/run_case.sh" "$build/src/marquee" "$here/$c" --update
done
