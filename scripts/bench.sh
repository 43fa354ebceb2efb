#!/usr/bin/env bash
# Builds and runs every benchmark in an optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build/bench -DCMAKE_BUILD_TYPE=Release -DLARKSTONEFOLD_TESTS=OFF
for b in build/bench/bench/*/*_bench; do
    echo "== $b"
    "$b" "$@"
done
