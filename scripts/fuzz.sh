#!/usr/bin/env bash
# Builds the record reader's fuzz target with clang and libFuzzer and runs it
# for SECONDS (default 60) on a scratch copy of the checked-in seed corpus,
# with the format's tokens as a dictionary (fuzz/record.dict).
# Fails on any crash, leak or sanitizer report; the input that caused it is
# kept and its path printed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
folder=build/fuzz

cmake -S . -B "$folder" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLARKSTONEFOLD_SANITIZE=address,undefined \
    -DLARKSTONEFOLD_FUZZ=ON -DLARKSTONEFOLD_APP=OFF \
    -DLARKSTONEFOLD_TESTS=OFF -DLARKSTONEFOLD_BENCH=OFF >/dev/null
cmake --build "$folder" --target record_reader_fuzz

work=$(mktemp -d)
mkdir -p "$work/corpus" "$work/artifacts"
cp fuzz/corpus/* "$work/corpus/"

status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$folder/fuzz/record_reader_fuzz" "$work/corpus" \
    -dict=fuzz/record.dict -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/" -print_final_stats=1 || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ]; then
    echo "fuzz.sh: the record reader failed; inputs kept in $work/artifacts" >&2
    exit 1
fi
rm -rf "$work"
echo "fuzz.sh: no findings in $seconds seconds"
