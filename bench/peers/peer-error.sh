#!/usr/bin/env bash
# How far Egaroucid's web engine, searching 1 to 6 moves deep, lies from the
# exact scores of bench/eval/heldout.tsv: the mean absolute error per number
# of empty squares, the figure eval_bench --probcut prints for ours.
#
#   [POSITIONS=FILE] bash bench/peers/peer-error.sh EGAROUCID_PEER [LEVEL ...]
#
# EGAROUCID_PEER is the program bench/peers/build-peers.sh makes
# (docs/engine.md, "Peer engines"); the levels are 1 to 6 by default. Level L
# solves exactly from 2L empty squares (level 6 from 12), so a row of at most
# 2L empty squares shows no error at all.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
peer=${1:-}
if [ -z "$peer" ]; then
    echo "peer-error.sh: no peer given; usage: bash bench/peers/peer-error.sh EGAROUCID_PEER [LEVEL ...]" >&2
    exit 2
fi
if [ ! -x "$peer" ]; then
    echo "peer-error.sh: $peer is not a program" >&2
    exit 2
fi
shift
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then
    levels=(1 2 3 4 5 6)
fi
for level in "${levels[@]}"; do
    case $level in
        [1-9] | [1-5][0-9] | 60) ;;
        *)
            echo "peer-error.sh: the level is 1 to 60, not $level" >&2
            exit 2
            ;;
    esac
done

positions=${POSITIONS:-$root/bench/eval/heldout.tsv}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -F'\t' '!/^#/ && NF >= 4 { print $2 " " $3 }' "$positions" >"$work/positions"
awk -F'\t' '!/^#/ && NF >= 4 { print $1 "\t" $4 }' "$positions" >"$work/exact"

echo "| level | empty squares | positions | mean absolute error (discs) |"
echo "|---:|---:|---:|---:|"
for level in "${levels[@]}"; do
    # The peer prints "ready", then one "move<TAB>value" line a position.
    "$peer" --level "$level" <"$work/positions" | tail -n +2 >"$work/answers"
    if [ "$(wc -l <"$work/answers")" -ne "$(wc -l <"$work/exact")" ]; then
        echo "peer-error.sh: the peer answered $(wc -l <"$work/answers") of $(wc -l <"$work/exact") positions" >&2
        exit 1
    fi
    paste "$work/exact" "$work/answers" | awk -F'\t' -v level="$level" '
        { gap = $2 - $4; if (gap < 0) gap = -gap; n[$1]++; sum[$1] += gap }
        END { for (e in n) printf "| %d | %d | %d | %.2f |\n", level, e, n[e], sum[e] / n[e] }' |
        sort -t'|' -k3,3n
done
