#!/usr/bin/env bash
# Builds and runs every benchmark in an optimised build, then solves the FFO
# endgame positions 40 to 59 on every core (about three quarters of an hour
# in all; SKIP_FFO=1 leaves the FFO solves out).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build/bench -DCMAKE_BUILD_TYPE=Release -DLARKSTONEFOLD_TESTS=OFF
for b in build/bench/bench/*/*_bench; do
    echo "== $b"
    "$b" "$@"
done
echo "== the first decision of a process: larkstonefold-cli think, one position per process"
bash scripts/first-decision.sh build/bench/cli/larkstonefold-cli
if [[ ${SKIP_FFO:-0} != 1 ]]; then
    echo "== FFO 40 to 59 with larkstonefold-cli solve"
    bash scripts/solve-ffo.sh 40 59 2>/dev/null
fi
