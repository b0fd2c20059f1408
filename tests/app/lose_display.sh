#!/bin/sh
# Loses the X display under a running tavik at several points of a session, by ending the X
# server (server) or by killing the client through the server (client), and passes when
# each run ends with status 1, one line on stderr and the last chosen mapping stored.
set -u
tavik=$1
how=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

keys() { for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.1; done; }

# One run: choose BERF (third item of Mapping), then do what $1 names, lose the display.
run() {
    point=$1
    rm -rf "$work/config" "$work/err" "$work/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>/dev/null &
    xvfb=$!
    i=0
    while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    XDG_CONFIG_HOME=$work/config "$tavik" 2>"$work/err" &
    pid=$!
    win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tavik' | head -n 1)
    if [ -z "$win" ]; then echo "$point: no main window"; kill "$pid" "$xvfb"; fail=1; return; fi
    xdotool windowfocus --sync "$win"
    sleep 0.3
    keys alt+m Down Down Return
    case $point in
    start) ;;
    menu) keys alt+m ;;
    list) keys alt+Down ;;
    preview) keys alt+b v; sleep 0.5 ;;
    esac
    # With the operand fixed, + runs at once and its button stays highlighted for a while
    # on the window's timer: the display goes in the middle of that.
    [ "$point" = animation ] && xdotool key --clearmodifiers F9 plus || sleep 0.2
    if [ "$how" = server ]; then kill "$xvfb"; else xkill -id "$win" >/dev/null; fi
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
    if kill -0 "$pid" 2>/dev/null; then
        echo "$point: tavik still runs"; kill -9 "$pid"; status=-1
    else
        wait "$pid"; status=$?
    fi
    kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
    lines=$(wc -l <"$work/err")
    mode=$(sed -n 's/^mode=//p' "$work/config/Tavik/Morvalen.conf" 2>/dev/null)
    echo "$how/$point: status $status, $lines line(s) on stderr, stored mode '${mode}'"
    sed 's/^/    /' "$work/err"
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ "$mode" != 1 ]; then fail=1; fi
}

for point in start menu list animation preview; do run "$point"; done
exit $fail
