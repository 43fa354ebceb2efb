#!/usr/bin/env bash
# Builds the Debian package dist/larkstonefold_VERSION_ARCH.deb: both programs,
# the desktop entry, icons, AppStream metadata, the record file type and the
# manual pages. Compiled with the flags Debian builds its own packages with
# (hardening included); the dependencies are read off the binaries.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

folder=build/package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
bash scripts/build.sh "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLARKSTONEFOLD_TESTS=OFF -DLARKSTONEFOLD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"

rm -f "$folder"/larkstonefold_*.deb
(cd "$folder" && cpack -G DEB >/dev/null)
mkdir -p dist
rm -f dist/larkstonefold_*.deb
mv "$folder"/larkstonefold_*.deb dist/
ls dist/larkstonefold_*.deb
