#!/bin/sh
# Starts tavik on the display in $DISPLAY in a hostile environment and checks that it ends
# or shows up in time: low limits (it must end within 10 s with one line and a non-zero
# status), a session bus that accepts and never answers (the window must show within 5 s),
# and termination signals at several moments of the start-up (it must end within 3 s).
set -u
tavik=$1
part=$2 # limits: the limits and the silent bus; signals: the termination signals
work=$(mktemp -d)
bus=
trap '[ -n "$bus" ] && kill "$bus"; rm -rf "$work"' EXIT
fail=0

# A session bus that takes every connection and never says a word.
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1]); s.listen(64); held = []
while True: held.append(s.accept()[0])
' "$work/bus" &
bus=$!
i=0
while [ ! -S "$work/bus" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
silent="unix:path=$work/bus"

now() { date +%s%N; }
ms() { echo $(( ($(now) - $1) / 1000000 )); }

# Waits up to $2 tenths of a second for child $1 and sets status to its exit status, or to
# "running" (and kills it) when it has not ended. A child that ended stays a zombie until it
# is waited for, so its state is read from /proc.
waitfor() {
    i=0
    while [ $i -lt "$2" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null &&
        [ -e "/proc/$1" ]; do sleep 0.05; i=$((i + 1)); done
    if [ -e "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; then
        status=running; kill -9 "$1"; wait "$1" 2>/dev/null; return
    fi
    wait "$1"; status=$?
}

# Waits up to 5 s until child $1 no longer ignores signal $2 (a number), which it inherited
# ignored from this shell's background start: until its main has run, on a slow or loaded
# machine, the signal would be lost through no fault of the program.
heeding() {
    i=0
    while [ $i -lt 100 ] && [ -r "/proc/$1/status" ]; do
        mask=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$1/status")
        [ -n "$mask" ] && [ $(( 0x$mask >> ($2 - 1) & 1 )) -eq 0 ] && return
        sleep 0.05; i=$((i + 1))
    done
}

if [ "$part" = limits ]; then
limits='"-n 8" "-n 16"'
[ "${TAVIK_TEST_VM_LIMITS:-ON}" = ON ] && limits='"-v 100000" "-v 150000" '$limits
eval "set -- $limits"
for limit in "$@"; do
    start=$(now)
    sh -c "ulimit $limit && exec \"\$0\"" "$tavik" >"$work/out" 2>&1 &
    waitfor $! 200
    lines=$(wc -l <"$work/out")
    echo "ulimit $limit: status $status after $(ms "$start") ms, $lines line(s): $(head -n 1 "$work/out")"
    if [ "$status" = running ] || [ "$status" -eq 0 ] || [ "$lines" -ne 1 ]; then fail=1; fi
done

start=$(now)
XDG_CONFIG_HOME=$work/config DBUS_SESSION_BUS_ADDRESS=$silent "$tavik" 2>"$work/out" &
pid=$!
win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tavik' | head -n 1)
shown=$(ms "$start")
kill -TERM "$pid"
waitfor "$pid" 60
echo "silent bus: window after $shown ms, status $status after SIGTERM"
if [ -z "$win" ] || [ "$shown" -gt 5000 ] || [ "$status" != 0 ]; then fail=1; fi
exit $fail
fi

# Before, inside and after the wait for the bus, and with the event loop running; the three
# signals at once, each in its own run. (A signal that a parent left ignored and that comes
# before the program runs at all stays ignored, so each moment counts from when the program
# heeds the signal: SIGINT starts ignored in a background job.)
for sig in TERM INT HUP; do
    (
        case $sig in TERM) num=15 ;; INT) num=2 ;; HUP) num=1 ;; esac
        for delay in 0.05 0.5 2.2 3; do
            XDG_CONFIG_HOME=$work/config-$sig DBUS_SESSION_BUS_ADDRESS=$silent "$tavik" 2>/dev/null &
            pid=$!
            heeding "$pid" "$num"
            sleep "$delay"
            start=$(now)
            kill -"$sig" "$pid"
            waitfor "$pid" 60
            echo "SIG$sig after $delay s: status $status after $(ms "$start") ms"
        done
    ) >"$work/$sig" &
    runs="${runs:-} $!"
done
for run in $runs; do wait "$run"; done
cat "$work/TERM" "$work/INT" "$work/HUP"
! grep -q running "$work/TERM" "$work/INT" "$work/HUP"
