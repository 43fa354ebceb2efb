#!/usr/bin/env bash
# Solves published FFO endgame positions and checks every answer against the
# published best moves and score: scripts/solve-ffo.sh [FIRST [LAST]]
# (40 to 49 by default; 53 to 58 take minutes each, all twenty about half an hour).
# Prints one line per position and the totals, and exits 1 when any answer
# differs. The solver uses every core of the machine; THREADS=N gives it N
# (THREADS=2 is how docs/benchmarks.md measures the whole suite).
set -euo pipefail
cd "$(dirname "$0")/.."
first=${1:-40}
last=${2:-${1:-49}}
if ! [[ $first =~ ^[0-9]+$ && $last =~ ^[0-9]+$ ]] || ((first < 40 || last > 59 || first > last)); then
    echo "usage: scripts/solve-ffo.sh [FIRST [LAST]]   (positions 40 to 59)" >&2
    exit 2
fi
threads=()
if [[ -n ${THREADS:-} ]]; then
    if ! [[ $THREADS =~ ^[1-9][0-9]*$ ]]; then
        echo "scripts/solve-ffo.sh: THREADS must be a number of threads, not '$THREADS'" >&2
        exit 2
    fi
    threads=(--threads "$THREADS")
fi
bash scripts/install-deps.sh
bash scripts/build.sh build/bench -DCMAKE_BUILD_TYPE=Release -DLARKSTONEFOLD_TESTS=OFF
cli=build/bench/cli/larkstonefold-cli

failed=0
total_nodes=0
total_ms=0
printf 'id\tmove\tscore\tnodes\tms\tpublished\n'
while IFS=$'\t' read -r id position side moves score; do
    [[ $id == ffo* ]] || continue
    number=${id#ffo}
    ((number >= first && number <= last)) || continue
    read -r move value nodes ms < <(echo "$position $side" | "$cli" solve "${threads[@]}" | tr '\t' ' ')
    verdict=ok
    if [[ $value != "$score" || ",${moves,,}," != *",$move,"* ]]; then
        verdict=DIFFERENT
        failed=1
    fi
    printf '%s\t%s\t%s\t%s\t%s\t%s %s\t%s\n' "$id" "$move" "$value" "$nodes" "$ms" "$moves" \
        "$score" "$verdict"
    total_nodes=$((total_nodes + nodes))
    total_ms=$((total_ms + ms))
done < bench/search/ffo-40-59.tsv
printf 'all\t\t\t%s\t%s\n' "$total_nodes" "$total_ms"
exit $failed
