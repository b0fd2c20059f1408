#!/usr/bin/env bash
# Runs the engine benchmark and prints ns per call with the ratio to each reference.
set -euo pipefail
bin=${1:-build/bench/engine_bench}
"$bin" --benchmark_format=csv 2>/dev/null | awk -F, '
    NR > 1 { gsub(/"/, "", $1); ns[$1] = $4; order[++n] = $1 }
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
