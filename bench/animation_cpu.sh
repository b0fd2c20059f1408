#!/usr/bin/env bash
# Measures the real program while it animates: two documents repeating Increment at the
# timer's floor (10 ms), the first shown in two windows, under Xvfb. Prints the CPU used
# (share of one core), the wake-ups per second (returns from the event loop's poll), the
# runs per second of each document, and the same CPU and wake-up figures once idle; then
# the same figures of the floor (bench/animation_anchor: a bare Qt program repainting the
# same squares and text lines in three boards every 10 ms), of the floor under it
# (bench/animation_floor: the same painting straight into a window's backing store, no
# widgets) and the ratios to them. Beside each CPU figure stands the X server's.
#   bench/animation_cpu.sh [path/to/tavik] [seconds]
# The anchor and the floor are looked up beside the program's build (build/bench/) unless
# ANIMATION_ANCHOR or ANIMATION_FLOOR names them.
# Needs xvfb-run, xdotool, xclip and strace (perf for ANIMATION_PERF). The clicks assume the 1400x1000 layout below.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
    here=$(cd "$(dirname "$0")" && pwd)
    exec xvfb-run -a -s "-screen 0 1400x1000x24" "$here/animation_cpu.sh" --inside \
        "$(realpath "${1:-build/frames/tavik}")" "${2:-10}"
fi
tavik=$2 seconds=$3
anchor=${ANIMATION_ANCHOR:-$(dirname "$tavik")/../bench/animation_anchor}
floorProgram=${ANIMATION_FLOOR:-$(dirname "$tavik")/../bench/animation_floor}
display=${DISPLAY#:}
server=$(ps -eo pid=,args= | awk -v d=":${display%%.*}" '$2 ~ /Xvfb$/ && $3 == d {print $1; exit}')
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

# The processor time of all threads of a process in nanoseconds, which the scheduler
# counts exactly rather than in ticks of 10 ms.
nanos() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f", n}'; }
# Counts the returns from the blocking poll of every thread over a second.
wakeups() {
    timeout -s INT "$1" strace -f -c -e trace=poll,ppoll,epoll_wait,select,pselect6 -p "$pid" \
        -o /tmp/tavik_strace.$$ >/dev/null 2>&1 || true
    awk -v s="$1" '/total/ {n = $4} END {printf "%.0f", n / s}' /tmp/tavik_strace.$$
    rm -f /tmp/tavik_strace.$$
}
# Prints the share of one core that the program and the X server used over the seconds.
cpu() {
    local t0 t1 x0 x1 w0 w1
    t0=$(nanos "$pid") x0=$(nanos "$server") w0=$(date +%s%N)
    sleep "$1"
    t1=$(nanos "$pid") x1=$(nanos "$server") w1=$(date +%s%N)
    awk -v a="$t0" -v b="$t1" -v c="$x0" -v d="$x1" -v e="$w0" -v f="$w1" \
        'BEGIN {printf "%.2f%% of one core (X server %.2f%%)", 100 * (b - a) / (f - e), 100 * (d - c) / (f - e)}'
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
echo "animating: cpu ${busy}, ${busyWake} wake-ups/s, runs/s: $(rate "$w1" "${starts[0]}" "$stop1") and $(rate "$w2" "${starts[1]}" "$stop2") (timer floor 100)"
echo "idle:      cpu ${idle}, ${idleWake} wake-ups/s"
share() { echo "${1%%%*}"; }
# Runs a program that needs no clicks in place of the last one and prints its figures
# with the ratio of the real program's CPU to its own.
compare() {
    local name=$1 program=$2 note=$3 figure wake
    [ -x "$program" ] || return 0
    kill "$pid" 2>/dev/null
    "$program" >/dev/null 2>&1 &
    apid=$! pid=$apid
    sleep 1.5
    figure=$(cpu "$seconds")
    wake=$(wakeups 3)
    printf '%-10s cpu %s, %s wake-ups/s (%s)\n' "$name:" "$figure" "$wake" "$note"
    awk -v a="$(share "$busy")" -v f="$(share "$figure")" -v n="$name" \
        'BEGIN {printf "ratio:     %.2fx the %s'"'"'s CPU\n", (f > 0 ? a / f : 0), n}'
}
compare anchor "$anchor" "the same screen work, bare Qt widgets"
compare floor "$floorProgram" "the same painting into a backing store, no widgets"
