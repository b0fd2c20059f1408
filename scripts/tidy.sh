#!/usr/bin/env bash
# Runs clang-tidy with the tree's .clang-tidy over every C++ file that build/ compiles (all
# but the fuzz targets), TIDY_JOBS files at a time (default: the number of cores). Needs the
# compile commands of a configured build/ (scripts/test.sh makes them); any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/deps.sh
[ -f build/compile_commands.json ] ||
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# On a CI machine of fewer than 4 cores the tests and benchmarks are left out: they are half
# of the files and would take the whole CI run past its time there; larger machines and every
# run by hand check them too.
folders='engine|framework|resources|docview|frames|cli|tests|bench|packaging'
if [ "${CI:-}" = true ] && [ "$(nproc)" -lt 4 ]; then
    folders='engine|framework|resources|docview|frames|cli'
    echo "tidy.sh: $(nproc) cores: the program's own code only (tests and benchmarks left out)"
fi
# -Wno-error: under CI the compile commands carry -Werror, which would turn the warnings that
# only clang gives (the compiler of record is g++) into findings.
run-clang-tidy -p build -j "${TIDY_JOBS:-$(nproc)}" -quiet -extra-arg=-Wno-error \
    "^$root/($folders)/" >build/tidy.log 2>&1 || {
    grep -E '(warning|error): ' build/tidy.log | sort -u >&2
    echo "tidy.sh: clang-tidy found faults (all output in build/tidy.log)" >&2
    exit 1
}
echo "tidy.sh: no findings"
