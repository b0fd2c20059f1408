#!/usr/bin/env bash
# Times tavik-cli on random 0x-prefixed hexadecimal lines, as JSON and as boards, beside
# bench/cli_anchor.c, which prints the same bytes with printf. Runs the two alternately and
# prints the median lines per second of each and tavik-cli's time as a multiple of the
# anchor's.
# Usage: bench/cli_speed.sh [BUILD_DIR] [LINES] [REPETITIONS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
lines=${2:-1000000}
reps=${3:-7}
cli=$build/cli/tavik-cli
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
${CC:-cc} -O2 -o "$work/anchor" "$here/cli_anchor.c"
"$work/anchor" --generate "$lines" > "$work/input"

# Prints the nanoseconds that one run of the command takes, writing to a file as a shell
# redirection does (a write to /dev/null would cost nothing and hide the calls).
elapsed() {
    local start end
    start=$(date +%s%N)
    "$@" < "$work/input" > "$work/output"
    end=$(date +%s%N)
    echo $((end - start))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf "%-6s %14s %14s %8s\n" mode "tavik M/s" "anchor M/s" ratio
for mode in json board; do
    flag=()
    [ "$mode" = json ] && flag=(--json)
    # The anchor only counts if it prints what tavik-cli prints.
    cmp -s <("$cli" "${flag[@]}" < "$work/input") <("$work/anchor" "${flag[@]}" < "$work/input") ||
        { echo "$mode: the anchor's bytes differ from tavik-cli's" >&2; exit 1; }
    : > "$work/tavik.ns"
    : > "$work/anchor.ns"
    for _ in $(seq "$reps"); do
        elapsed "$cli" "${flag[@]}" >> "$work/tavik.ns"
        elapsed "$work/anchor" "${flag[@]}" >> "$work/anchor.ns"
    done
    t=$(median < "$work/tavik.ns")
    a=$(median < "$work/anchor.ns")
    awk -v m="$mode" -v n="$lines" -v t="$t" -v a="$a" \
        'BEGIN { printf "%-6s %14.3f %14.3f %8.2f\n", m, n / t * 1000, n / a * 1000, t / a }'
done
