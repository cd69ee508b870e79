#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package: a release build in a tree of its own (build-package,
# or $MORVANE_PACKAGE_BUILD_DIR) with Debian's hardening flags, then cpack.
# Arguments go to the configure step, e.g.
#   tools/package.sh -DMORVANE_SCREENSHOT_URL=https://example.org/morvane/screenshots
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
build=${MORVANE_PACKAGE_BUILD_DIR:-build-package}
# The flags a Debian package build uses (stack protector, fortified
# functions, read-only relocations, bind now).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
# cpack builds its "preinstall" target, which would otherwise build every test.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@"
cmake --build "$build" -j"$(nproc)" --target morvane morvane_packaging
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/morvane_*.deb)
# Lintian fails the build on an error; the README says why the tags left stay.
lintian --display-info "$deb"
echo "Package: $deb"
