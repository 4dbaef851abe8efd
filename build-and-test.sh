#!/usr/bin/env bash
# Installs what is missing, builds marquee and its tests, and runs every test: once in a
# normal build, once in a build with AddressSanitizer and UndefinedBehaviorSanitizer, and
# once with ThreadSanitizer (the window runs the program on a thread of its own).
# Every test runs once: a test passes the first time or it has found something. The window
# tests wait for each screen they check, and the real-time rules are tested on a clock the
# test moves, so a loaded machine makes a run longer, never red.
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

cmake -S "$here" -B "$here/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARQUEE_TSAN=ON \
      -DMARQUEE_BENCH=OFF >/dev/null
cmake --build "$here/build-tsan" -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tests/tsan.supp \
  ctest --test-dir "$here/build-tsan" --output-on-failure -j "$jobs"
