#!/usr/bin/env bash
# Measures the real program while it animates: two documents repeating Increment at the
# timer's floor (10 ms), the first shown in two windows, under Xvfb. Prints the CPU used
# (share of one core), the wake-ups per second (returns from the event loop's poll), the
# runs per second of each document, and the same CPU and wake-up figures once idle; then
# the same figures of the floor (bench/animation_anchor: a bare Qt program repainting the
# same squares and text lines in three boards every 10 ms) and the ratio to it.
#   bench/animation_cpu.sh [path/to/tavik] [seconds]
# The anchor is looked up beside the program's build (build/bench/animation_anchor) unless
# ANIMATION_ANCHOR names it.
# Needs xvfb-run, xdotool, xclip and strace (perf for ANIMATION_PERF). The clicks assume the 1400x1000 layout below.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
    here=$(cd "$(dirname "$0")" && pwd)
    exec xvfb-run -a -s "-screen 0 1400x1000x24" "$here/animation_cpu.sh" --inside \
        "$(realpath "${1:-build/frames/tavik}")" "${2:-10}"
fi
tavik=$2 seconds=$3
anchor=${ANIMATION_ANCHOR:-$(dirname "$tavik")/../bench/animation_anchor}
config=$(mktemp -d)
apid=""
trap 'kill "$pid" $apid 2>/dev/null; rm -rf "$config"' EXIT
XDG_CONFIG_HOME=$config "$tavik" >/dev/null 2>&1 &
pid=$!
win=""
for _ in $(seq 50); do
    win=$(xdotool search --onlyvisible --name Tavik 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.1
done
xdotool windowsize "$win" 1400 1000 windowmove "$win" 0 0
sleep 0.5
xdotool windowfocus --sync "$win" mousemove 600 700 click 1
sleep 0.3
xdotool key ctrl+n && sleep 0.5
xdotool key alt+w && sleep 0.2 && xdotool key v && sleep 0.5

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
# Counts the returns from the blocking poll of every thread over a second.
wakeups() {
    timeout -s INT "$1" strace -f -c -e trace=poll,ppoll,epoll_wait,select,pselect6 -p "$pid" \
        -o /tmp/tavik_strace.$$ >/dev/null 2>&1 || true
    awk -v s="$1" '/total/ {n = $4} END {printf "%.0f", n / s}' /tmp/tavik_strace.$$
    rm -f /tmp/tavik_strace.$$
}
cpu() {
    local t0 t1
    t0=$(ticks) && sleep "$1" && t1=$(ticks)
    awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$1" 'BEGIN {printf "%.2f", 100 * (b - a) / hz / s}'
}

# Slider to the fastest speed, then Increment's drop-down arrow starts the animation.
starts=()
for slider in "618 145" "1318 145"; do
    xdotool mousemove $slider click 1 key End
    sleep 0.2
    starts+=("$(date +%s.%N)")
    xdotool mousemove 77 66 click 1
    sleep 0.2
done
xdotool mousemove 325 122 click 1 && sleep 0.2
xdotool key alt+w && sleep 0.2 && xdotool key n && sleep 0.3
xdotool key alt+w && sleep 0.2 && xdotool key v && sleep 1

busy=$(cpu "$seconds")
# ANIMATION_PERF=file records a profile of a few seconds of the animation.
if [ -n "${ANIMATION_PERF:-}" ]; then
    timeout -s INT 4 perf record --call-graph dwarf,16384 -F 2000 -o "$ANIMATION_PERF" -p "$pid" >/dev/null 2>&1 || true
fi
busyWake=$(wakeups 3)
import -window root /tmp/animation_cpu.png
# A click into a board stops its document; Ctrl+C copies the word, which counts the runs.
word() { xdotool mousemove $1 click 1 && sleep 0.2 && xdotool key ctrl+c && sleep 0.2 && xclip -o -selection clipboard; }
stop1=$(date +%s.%N)
w1=$(word "150 400")
stop2=$(date +%s.%N)
w2=$(word "650 400")
sleep 1
idle=$(cpu 5)
idleWake=$(wakeups 3)
rate() { python3 -c "import sys; w=sys.argv[1].strip(); print('%.1f' % (int(w, 0) / (float(sys.argv[3]) - float(sys.argv[2]))))" "$1" "$2" "$3"; }
echo "animating: cpu ${busy}% of one core, ${busyWake} wake-ups/s, runs/s: $(rate "$w1" "${starts[0]}" "$stop1") and $(rate "$w2" "${starts[1]}" "$stop2") (timer floor 100)"
echo "idle:      cpu ${idle}% of one core, ${idleWake} wake-ups/s"
if [ -x "$anchor" ]; then
    kill "$pid" 2>/dev/null
    "$anchor" >/dev/null 2>&1 &
    apid=$! pid=$apid
    sleep 1.5
    floor=$(cpu "$seconds")
    floorWake=$(wakeups 3)
    echo "anchor:    cpu ${floor}% of one core, ${floorWake} wake-ups/s (the same screen work, bare Qt)"
    awk -v a="$busy" -v f="$floor" 'BEGIN {printf "ratio:     %.1fx the anchor'"'"'s CPU\n", (f > 0 ? a / f : 0)}'
fi
