#!/bin/sh
# Starts tavik on the X display in $DISPLAY, opens every menu and every sub-menu with real
# key presses, leaves through Bitboard > Exit and passes when the program ends with status 0
# and has stored the mapping.
set -u
tavik=$1
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
XDG_CONFIG_HOME=$config "$tavik" &
pid=$!
win=$(xdotool search --sync --onlyvisible --name '^Tavik' | head -n 1)
[ -n "$win" ] || { kill "$pid"; echo "no main window"; exit 1; }
xdotool windowfocus --sync "$win"
sleep 0.5
keys() { for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.15; done; }
# Every top-level menu opens and closes.
for m in alt+b alt+e alt+w alt+m alt+h; do keys "$m" Escape; done
# Operators: each of its six sub-menus opens in turn (Right), closes (Left), and Down moves on.
keys alt+p Right Left Down Right Left Down Right Left Down Right Left Down Right Left Down Right Left Escape
keys alt+b x
i=0
while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
if kill -0 "$pid" 2>/dev/null; then kill "$pid"; echo "tavik did not exit"; exit 1; fi
wait "$pid"
status=$?
echo "exit status $status"
grep -q '^mode=' "$config/Tavik/Morvalen.conf" || { echo "mapping not stored"; exit 1; }
[ "$status" -eq 0 ]
