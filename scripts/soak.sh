#!/bin/sh
# Runs an animation at the fastest speed with two board windows on the real clock and prints
# the resident memory every 10 s. Usage: scripts/soak.sh [SECONDS] (default 600), after a
# build in build/ (scripts/test.sh or cmake --build build).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-600}
exec env QT_QPA_PLATFORM=offscreen TAVIK_SOAK_SECONDS="$seconds" \
    build/tests/app_tests --gtest_filter='SoakTest.RealTimeAnimationAtTheTimerFloor' --gtest_also_run_disabled_tests=0
