#!/usr/bin/env bash
# Runs the engine benchmark and prints ns per call with the ratio to each reference: the
# median of REPETITIONS runs of each, the operations and references interleaved in random
# order so that a drift of the machine falls on both alike.
# Usage: bench/engine_ratios.sh [BINARY] [REPETITIONS]
set -euo pipefail
bin=${1:-build/bench/engine_bench}
reps=${2:-15}
# The rows keep the order in which the benchmark registers its operations.
{
    "$bin" --benchmark_list_tests=true | sed 's/^/order,/'
    "$bin" --benchmark_format=csv --benchmark_repetitions="$reps" --benchmark_min_time=0.05 \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true 2>/dev/null
} | awk -F, '
    $1 == "order" { order[++n] = $2; next }
    # A single repetition has no aggregates: its one figure is the median.
    { gsub(/"/, "", $1) }
    $1 ~ /_median$/ { sub(/_median$/, "", $1); ns[$1] = $4; next }
    NR > 1 && !($1 in ns) { ns[$1] = $4 }
    END {
        printf "%-32s %10s %12s %8s\n", "operation", "ns/call", "reference", "ratio"
        for (i = 1; i <= n; ++i) {
            name = order[i]
            if (name ~ /\/reference$/) continue
            ref = name "/reference"
            if (ref in ns) printf "%-32s %10.2f %12.2f %8.2f\n", name, ns[name], ns[ref], ns[name] / ns[ref]
            else printf "%-32s %10.2f %12s %8s\n", name, ns[name], "-", "-"
        }
    }'
