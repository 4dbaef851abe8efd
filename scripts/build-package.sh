#!/usr/bin/env bash
# Builds the Debian package marquee_VERSION_ARCH.deb in build-package/ (installed under
# /usr, built with Debian's hardening flags from dpkg-buildflags) and prints its path.
#
#   scripts/build-package.sh
set -eu
here=$(readlink -f "$(dirname "$(readlink -f "$0")")/..")
build=$here/build-package
"$here/scripts/install-deps.sh"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DMARQUEE_TESTS=OFF -DMARQUEE_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > /dev/null
cmake --build "$build" -j "$(nproc)" > /dev/null
rm -f "$build"/marquee_*.deb
(cd "$build" && cpack -G DEB > cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
ls "$build"/marquee_*.deb
