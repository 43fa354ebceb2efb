#!/usr/bin/env bash
# The game's own computer's first decision in a fresh process, for every
# position of bench/engine/positions.txt (moves 42, 43, 46 and 49 of random
# games, where its searches are the longest: depth 8, then to the end):
# each position is given to its own larkstonefold-cli think, so every
# decision pays whatever a process pays once. Prints the milliseconds think
# reports and the process's whole wall time, with the median and the worst.
#   scripts/first-decision.sh [CLI]   (build/release/cli/larkstonefold-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/release/cli/larkstonefold-cli}
think=()
process=()
printf 'position\tthink ms\tprocess ms\n'
while read -r squares side rest; do
    [[ -z $squares || $squares == \#* ]] && continue
    start=$(date +%s%N)
    ms=$(echo "$squares $side" | "$cli" think | cut -f4)
    whole=$((($(date +%s%N) - start) / 1000000))
    printf '%s %s\t%s\t%s\n' "$squares" "$side" "$ms" "$whole"
    think+=("$ms")
    process+=("$whole")
done < bench/engine/positions.txt
summary() {  # median and worst of the numbers given
    sort -n | awk '{ v[NR] = $1 } END { printf "median %s, worst %s", v[int((NR + 1) / 2)], v[NR] }'
}
echo "think ms: $(printf '%s\n' "${think[@]}" | summary)"
echo "process ms: $(printf '%s\n' "${process[@]}" | summary)"
