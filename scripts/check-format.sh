#!/usr/bin/env bash
# Fails when a git-tracked C or C++ file differs from what clang-format makes of it under
# the tree's .clang-format, listing each difference. Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 --no-run-if-empty clang-format --dry-run -Werror
