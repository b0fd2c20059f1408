#!/usr/bin/env bash
# Measures the real program while it animates: two documents repeating Increment at the
# timer's floor (10 ms), the first shown in two windows, under Xvfb. Beside it run, on the
# same X server, the anchor (bench/animation_anchor: a bare Qt Widgets program repainting
# the same squares and text lines in three boards every 10 ms) and the floor under that
# (bench/animation_floor: the same painting straight into a window's backing store, no
# widgets), the floor once with the X server's shared memory and once without. The programs
# take turns: all but one are stopped (SIGSTOP) while that one is measured for a few
# seconds, round after round, so that a change in the machine's load falls on all alike.
# Prints, for each, the median share of one core that it and the X server used with the
# lowest and highest round, the same of its wake-ups per second (its threads' sleeps) and
# the ratio of the real program's median to its own; then the runs per second of each
# document of the real program against the timer's 100, and its CPU and wake-ups once idle.
#   bench/animation_cpu.sh [path/to/tavik] [seconds per turn] [rounds]
# The anchor and the floor are looked up beside the program's build (build/bench/) unless
# ANIMATION_ANCHOR or ANIMATION_FLOOR names them. ANIMATION_SECOND="VAR=value ..." adds a
# second instance of the real program, set up alike, with those variables (for example
# QT_XCB_NO_MITSHM=1), which takes its turns as well; ANIMATION_SECOND_PROGRAM runs another
# build of the program there (an older one, to compare).
# Needs xvfb-run, xdotool and xclip (perf for ANIMATION_PERF). The clicks assume the
# 1400x1000 layout below; the other programs' windows stand to the right of it.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
    here=$(cd "$(dirname "$0")" && pwd)
    exec xvfb-run -a -s "-screen 0 7000x1000x24" "$here/animation_cpu.sh" --inside \
        "$(realpath "${1:-build/frames/tavik}")" "${2:-3}" "${3:-5}"
fi
tavik=$2 seconds=$3 rounds=$4
anchor=${ANIMATION_ANCHOR:-$(dirname "$tavik")/../bench/animation_anchor}
floorProgram=${ANIMATION_FLOOR:-$(dirname "$tavik")/../bench/animation_floor}
display=${DISPLAY#:}
server=$(ps -eo pid=,args= | awk -v d=":${display%%.*}" '$2 ~ /Xvfb$/ && $3 == d {print $1; exit}')
config=$(mktemp -d) config2=$(mktemp -d)
others=()
trap 'kill -CONT "${others[@]}" 2>/dev/null; kill "${pids[@]}" 2>/dev/null; rm -rf "$config" "$config2"' EXIT
windowOf() {
    local w=""
    for _ in $(seq 50); do
        w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1) && [ -n "$w" ] && break
        sleep 0.1
    done
    echo "$w"
}
# Starts the real program at the top left with its settings folder and variables, opens a
# second window of the first document and a second document, and sets both animating.
# Leaves the process in $pid and the moments the animations started in $starts.
animate() {
    local folder=$1 program=$2
    shift 2
    env XDG_CONFIG_HOME="$folder" "$@" "$program" >/dev/null 2>&1 &
    pid=$!
    local win
    win=$(windowOf "$pid")
    xdotool windowsize "$win" 1400 1000 windowmove "$win" 0 0
    sleep 0.5
    xdotool windowfocus --sync "$win" mousemove 600 700 click 1
    sleep 0.3
    xdotool key ctrl+n && sleep 0.5
    xdotool key alt+w && sleep 0.2 && xdotool key v && sleep 0.5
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
}
names=() pids=()
if [ -n "${ANIMATION_SECOND:-}${ANIMATION_SECOND_PROGRAM:-}" ]; then
    read -r -a second <<<"${ANIMATION_SECOND:-}"
    animate "$config2" "${ANIMATION_SECOND_PROGRAM:-$tavik}" "${second[@]}"
    xdotool windowmove "$(windowOf "$pid")" 5600 0
    kill -STOP "$pid"
    names+=("second${ANIMATION_SECOND:+, $ANIMATION_SECOND}") pids+=("$pid") others+=("$pid")
fi
animate "$config" "$tavik"
tavikPid=$pid
names=(tavik "${names[@]}") pids=("$pid" "${pids[@]}")

# The processor time of all threads of a process in nanoseconds, which the scheduler
# counts exactly rather than in ticks of 10 ms, and how often they went to sleep to be
# woken again (a wait in the event loop's poll, a wait for the X server's reply, a wait
# for another thread).
nanos() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f", n}'; }
sleeps() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {printf "%.0f", n}'; }
# Prints the shares of one core that the process and the X server used over the seconds,
# and the wake-ups per second of the process.
cpu() {
    local t0 t1 x0 x1 w0 w1 s0 s1
    t0=$(nanos "$1") x0=$(nanos "$server") s0=$(sleeps "$1") w0=$(date +%s%N)
    sleep "$2"
    t1=$(nanos "$1") x1=$(nanos "$server") s1=$(sleeps "$1") w1=$(date +%s%N)
    awk -v a="$t0" -v b="$t1" -v c="$x0" -v d="$x1" -v e="$w0" -v f="$w1" -v g="$s0" -v h="$s1" \
        'BEGIN {printf "%.3f %.3f %.1f\n", 100 * (b - a) / (f - e), 100 * (d - c) / (f - e), (h - g) * 1e9 / (f - e)}'
}

# ANIMATION_PERF=file records a profile of a few seconds of the animation.
if [ -n "${ANIMATION_PERF:-}" ]; then
    timeout -s INT 4 perf record --call-graph dwarf,16384 -F 2000 -o "$ANIMATION_PERF" -p "$pid" >/dev/null 2>&1 || true
fi
import -window root -crop 1400x1000+0+0 /tmp/animation_cpu.png

# The programs that need no clicks, each in its own stretch of the screen.
start() {
    local name=$1 x=$2
    shift 2
    [ -x "${*: -1}" ] || return 0
    "$@" >/dev/null 2>&1 &
    local p=$!
    local w
    w=$(windowOf "$p")
    [ -n "$w" ] && xdotool windowmove "$w" "$x" 0
    sleep 0.5
    kill -STOP "$p"
    names+=("$name") pids+=("$p") others+=("$p")
}
start anchor 1400 "$anchor"
start floor 2800 "$floorProgram"
start "floor, no shared memory" 4200 env QT_XCB_NO_MITSHM=1 "$floorProgram"

# Takes turns: the one measured runs, the others stay stopped. The real program's runs
# are counted over the time it was not stopped.
declare -A samples
stopped=0 stoppedAt=""
now() { date +%s.%N; }
resumed() { [ -z "$stoppedAt" ] || stopped=$(awk -v s="$stopped" -v a="$stoppedAt" -v b="$(now)" 'BEGIN {print s + b - a}'); stoppedAt=""; }
for _ in $(seq "$rounds"); do
    for k in "${!pids[@]}"; do
        for j in "${!pids[@]}"; do [ "$j" = "$k" ] || kill -STOP "${pids[$j]}"; done
        [ "$k" = 1 ] && stoppedAt=$(now)
        kill -CONT "${pids[$k]}"
        [ "$k" = 0 ] && resumed
        sleep 0.3
        samples[$k]+="$(cpu "${pids[$k]}" "$seconds");"
    done
done
for j in "${!pids[@]}"; do [ "$j" = 0 ] || kill -STOP "${pids[$j]}"; done
kill -CONT "$tavikPid"
resumed
# Prints the median, lowest and highest of one column of the samples.
stat() {
    tr ';' '\n' <<<"$1" | awk -v c="$2" 'NF {print $c}' | sort -g |
        awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
             printf "%.2f%% (%.2f-%.2f)", m, v[1], v[NR]}'
}
median() { stat "$1" 1 | awk '{print $1 + 0}'; }
printf '%-26s %-22s %-22s %s\n' "" "cpu, median (range)" "X server" "wake-ups/s"
for k in "${!pids[@]}"; do
    printf '%-26s %-22s %-22s %s\n' "${names[$k]}:" "$(stat "${samples[$k]}" 1)" \
        "$(stat "${samples[$k]}" 2)" "$(stat "${samples[$k]}" 3 | sed 's/%//g')"
done
for k in "${!pids[@]}"; do
    [ "$k" = 0 ] && continue
    awk -v a="$(median "${samples[0]}")" -v f="$(median "${samples[$k]}")" -v n="${names[$k]}" \
        'BEGIN {printf "ratio:     %.2fx the CPU of the %s\n", (f > 0 ? a / f : 0), n}'
done

# A click into a board stops its document; Ctrl+C copies the word, which counts the runs
# over the time the program was not stopped.
word() { xdotool mousemove $1 click 1 && sleep 0.2 && xdotool key ctrl+c && sleep 0.2 && xclip -o -selection clipboard; }
stop1=$(date +%s.%N)
w1=$(word "150 400")
stop2=$(date +%s.%N)
w2=$(word "650 400")
sleep 1
idle=$(cpu "$pid" 5)
rate() { python3 -c "import sys; w=sys.argv[1].strip(); print('%.1f' % (int(w, 0) / (float(sys.argv[3]) - float(sys.argv[2]) - float(sys.argv[4]))))" "$1" "$2" "$3" "$stopped"; }
echo "tavik runs/s: $(rate "$w1" "${starts[0]}" "$stop1") and $(rate "$w2" "${starts[1]}" "$stop2") (timer floor 100)"
echo "tavik idle:   cpu $(awk '{printf "%.2f%% of one core, %.1f wake-ups/s", $1, $3}' <<<"$idle")"
