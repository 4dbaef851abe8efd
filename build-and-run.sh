#!/usr/bin/env bash
# Installs what is missing, builds marquee, and runs it with the given arguments.
set -eu
here=$(dirname "$(readlink -f "$0")")
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DMARQUEE_TESTS=OFF -DMARQUEE_BENCH=OFF >/dev/null
cmake --build "$here/build" -j "$(nproc)" --target marquee
exec "$here/build/src/marquee" "$@"
