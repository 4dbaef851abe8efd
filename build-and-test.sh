#!/usr/bin/env bash
# Installs what is missing, builds marquee and its tests, and runs every test: once in a
# normal build and once in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
here=$(dirname "$(readlink -f "$0")")
"$here/scripts/install-deps.sh" --tests
jobs=$(nproc)

cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j "$jobs"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

cmake -S "$here" -B "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DMARQUEE_SANITIZE=ON \
      -DMARQUEE_BENCH=OFF >/dev/null
cmake --build "$here/build-sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-sanitize" --output-on-failure -j "$jobs"
