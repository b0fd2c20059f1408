#!/usr/bin/env bash
# Times one-shot tavik-cli calls (`tavik-cli --json 0xFF`, as shell loops and the debugger
# make them) beside a C program that prints the same line, in alternating rounds of 50
# calls each, and prints the median time per call of each and the ratio with its spread.
# Usage: bench/cli_oneshot.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=${1:-build}
rounds=${2:-11}
cli=$build/cli/tavik-cli
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
line=$("$cli" --json 0xFF)
printf '#include <stdio.h>\nint main(void) { puts("%s"); return 0; }\n' \
    "$(printf '%s' "$line" | sed 's/["\\]/\\&/g')" > "$work/hello.c"
${CC:-cc} -O2 -o "$work/hello" "$work/hello.c"
[ "$("$work/hello")" = "$line" ] || { echo "the anchor prints another line" >&2; exit 1; }

# Prints the nanoseconds per call of 50 calls of the command.
per_call() {
    local start end
    start=$(date +%s%N)
    for _ in $(seq 50); do "$@" > /dev/null; done
    end=$(date +%s%N)
    echo $(((end - start) / 50))
}
for _ in $(seq "$rounds"); do
    t=$(per_call "$cli" --json 0xFF)
    a=$(per_call "$work/hello")
    echo "$t $a"
done | python3 -c '
import statistics, sys
rows = [tuple(map(int, l.split())) for l in sys.stdin]
t, a = [r[0] for r in rows], [r[1] for r in rows]
ratio = sorted(x / y for x, y in rows)
print("tavik-cli --json 0xFF %6.0f us   C hello %6.0f us   ratio %.2f (%.2f to %.2f)" % (
    statistics.median(t) / 1000, statistics.median(a) / 1000, statistics.median(ratio), ratio[0], ratio[-1]))'
