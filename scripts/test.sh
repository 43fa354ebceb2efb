#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the formatting of
# the sources, the whole suite in a plain build and again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the stone sound played and
# recorded on a private PulseAudio server, the threaded tests under
# ThreadSanitizer, the record reader's fuzz target for a bounded time,
# the Debian package, and the Windows build's tests under Wine (scripts/windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
# The suites run with no audio output, whatever sound server the machine
# has: nothing is heard and no server is started for them. The stone sound
# is played and recorded on a private server of its own below.
export PULSE_SERVER=unix:/nonexistent/larkstonefold-tests
jobs=$(nproc)
summary=()

run_ctest() {
    local name=$1
    shift
    local log
    log=$(mktemp)
    if ! ctest "$@" --output-on-failure --timeout 1200 -j "$jobs" 2>&1 | tee "$log"; then
        echo "test.sh: $name failed" >&2
        exit 1
    fi
    if grep -q "tests failed out of" "$log"; then
        summary+=("$name: $(grep 'tests failed out of' "$log" | tail -1)")
    fi
    rm -f "$log"
}

echo "== formatting"
bash scripts/check-format.sh

# The builds are CMakePresets.json's, each in build/PRESET's folder, and so
# are the tests' settings (the sanitizers' options, what each run leaves out).
build_preset() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
}

echo "== plain build"
build_preset release
run_ctest "plain" --preset release

echo "== the stone sound, recorded from a private PulseAudio server"
bash scripts/check-sound.sh build/release

echo "== AddressSanitizer + UndefinedBehaviorSanitizer (all but the slow tests)"
build_preset asan-ubsan
run_ctest "asan+ubsan" --preset asan-ubsan

echo "== ThreadSanitizer (the threaded tests)"
build_preset tsan
run_ctest "tsan" --preset tsan

echo "== fuzzing the record reader"
bash scripts/fuzz.sh 60

# The Debian package: built, checked with lintian, desktop-file-validate and
# appstreamcli, installed on this machine, tried out and removed again.
echo "== Debian package"
bash scripts/check-package.sh

# ---- Windows ----------------------------------------------------------------
# The standard-C++ part cross-built with MinGW-w64 and tested under Wine, and
# the command-line tool's record checked against this build's (windows.sh).
echo "== Windows: MinGW-w64 cross build, tests under Wine"
windows_log=$(mktemp)
if ! bash scripts/windows.sh 2>&1 | tee "$windows_log"; then
    echo "test.sh: windows failed" >&2
    exit 1
fi
summary+=("windows (Wine): $(grep 'tests failed out of' "$windows_log" | tail -1)")
rm -f "$windows_log"
# -----------------------------------------------------------------------------

echo "== summary"
for line in "${summary[@]}"; do
    echo "$line"
done
total=0
for line in "${summary[@]}"; do
    n=$(echo "$line" | sed -E 's/.*out of ([0-9]+).*/\1/')
    total=$((total + n))
done
echo "$total passed, 0 failed"
