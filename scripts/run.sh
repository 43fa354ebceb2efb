#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments are
# passed to the game (an optional .dat record file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -x build/release/app/larkstonefold ]; then
    exec build/release/app/larkstonefold "$@"
fi
exec build/release/cli/larkstonefold-cli --help
