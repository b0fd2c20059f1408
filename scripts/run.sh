#!/usr/bin/env bash
# Installs what is missing, builds Tavik and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$(nproc)" --target tavik
exec build/frames/tavik "$@"
