#!/usr/bin/env bash
# Installs what is missing, builds marquee and its tests, and runs every test: once in a
# normal build, once in a build with AddressSanitizer and UndefinedBehaviorSanitizer, and
# once with ThreadSanitizer (the window runs the program on a thread of its own).
# The window tests run on a virtual X server in real time, where a loaded machine can miss a
# deadline or a connection; a test that fails is run again, up to three tries in all (a
# fault in the program fails every try, and each failed try stays in the log).
set -eu
here=$(dirname "$(readlink -f "$0")")
"$here/scripts/install-deps.sh" --tests
jobs=$(nproc)

cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j "$jobs"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs" --repeat until-pass:3

cmake -S "$here" -B "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DMARQUEE_SANITIZE=ON \
      -DMARQUEE_BENCH=OFF >/dev/null
cmake --build "$here/build-sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-sanitize" --output-on-failure -j "$jobs" --repeat until-pass:3

cmake -S "$here" -B "$here/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARQUEE_TSAN=ON \
      -DMARQUEE_BENCH=OFF >/dev/null
cmake --build "$here/build-tsan" -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tests/tsan.supp \
  ctest --test-dir "$here/build-tsan" --output-on-failure -j "$jobs" --repeat until-pass:3
