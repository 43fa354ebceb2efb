#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, for ctest and test
# discovery (the build's emulator):  scripts/wine-run.sh WINE PROGRAM [ARGUMENTS...]
# Now and then Wine ends a program at its start with an error status before
# the program prints a line (seen once at the start of a test run, two
# programs starting at once). The programs run here always print, so such a
# start is tried once more; a program that printed anything is never run
# again, whatever its result.
set -uo pipefail
wine=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
for attempt in 1 2; do
    "$wine" "$@" | tee "$out"
    status=${PIPESTATUS[0]}
    if [[ $status -eq 0 || -s $out ]]; then
        break
    fi
    echo "wine-run.sh: Wine ended ${1:-the program} with status $status before it printed anything" \
        "(attempt $attempt)" >&2
done
exit "$status"
