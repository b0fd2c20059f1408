#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each for the given number of seconds (default 60), starting from the
# seeds in fuzz/corpus/<target>/. FUZZ_JOBS=N runs N processes per target in parallel.
# Found inputs stay in build-fuzz/runs/<target>/corpus/, failing ones are kept in
# build-fuzz/runs/<target>/findings/; any finding makes the exit status 1. With CI=true every
# compiler warning is an error.
#
#   scripts/fuzz.sh [SECONDS] [TARGET]...
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(parse_text fen_placement paste_text operand_filter cli literal)
jobs=${FUZZ_JOBS:-1}
case "$seconds$jobs" in *[!0-9]*) echo "fuzz.sh: SECONDS and FUZZ_JOBS are whole numbers" >&2; exit 2 ;; esac

scripts/deps.sh
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTAVIK_FUZZ=ON -DTAVIK_WERROR=$werror >/dev/null
cmake --build build-fuzz -j "${BUILD_JOBS:-$(nproc)}"

parallel=()
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
status=0
for target in "${targets[@]}"; do
    binary=$root/build-fuzz/fuzz/fuzz_$target
    [ -x "$binary" ] || { echo "fuzz.sh: no target '$target'" >&2; exit 2; }
    work=$root/build-fuzz/runs/$target
    mkdir -p "$work/corpus" "$work/findings"
    rm -f "$work"/fuzz-*.log
    # The paste reads up to 8191 bytes, so its inputs must reach past that; tavik-cli's
    # options and lines need far less, and its long lines are the paste's.
    case "$target" in
    paste_text) max_len=9000 ;;
    cli) max_len=1024 ;;
    *) max_len=4096 ;;
    esac
    result=0
    (cd "$work" &&
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
        "$binary" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
            -print_final_stats=1 -artifact_prefix="$work/findings/" "${parallel[@]}" \
            "$work/corpus" "$root/fuzz/corpus/$target") >"$work/log" 2>&1 || result=$?
    # With parallel jobs each job has its own log, which the main log repeats at its end.
    logs=("$work/log")
    [ "$jobs" -gt 1 ] && logs=("$work"/fuzz-*.log)
    runs=$(awk -F': ' '/stat::number_of_executed_units/ { n += $2 } END { print n + 0 }' "${logs[@]}")
    findings=$(find "$work/findings" -type f | wc -l)
    echo "fuzz.sh: $target: $runs inputs in ${seconds} s x $jobs, $findings finding(s)"
    if [ "$result" -ne 0 ] || [ "$findings" -ne 0 ]; then
        status=1
        tail -n 30 "${logs[@]}" | grep -v '^#' >&2 || true
        find "$work/findings" -type f >&2
    fi
done
exit $status
