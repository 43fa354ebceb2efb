#!/usr/bin/env bash
# The quick check while working: the formatting, a release build (the
# CMake preset "release", in build/release) and every test that is not slow
# (ctest's preset "quick"), a few minutes from scratch and seconds after a
# small change. The full test command, scripts/test.sh, adds the slow tests,
# the sanitizers, the sound, fuzzing, the Debian package and Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >/dev/null
bash scripts/check-format.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
ctest --preset quick -j "$(nproc)"
