#!/bin/sh
# Starts tavik on the X display in $DISPLAY and passes when the main window's WM_CLASS, as
# xprop reads it, names the desktop entry's id in its class part and the entry's
# StartupWMClass agrees, so that a taskbar ties the window to its launcher.
set -u
tavik=$1
desktop=$2
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
XDG_CONFIG_HOME=$config "$tavik" &
pid=$!
win=$(xdotool search --sync --onlyvisible --name '^Tavik' | head -n 1)
[ -n "$win" ] || { kill "$pid"; echo "no main window"; exit 1; }
wm_class=$(xprop -id "$win" WM_CLASS)
kill "$pid"
wait "$pid"
id=$(basename "$desktop" .desktop)
startup=$(sed -n 's/^StartupWMClass=//p' "$desktop")
echo "$wm_class; desktop id $id; StartupWMClass $startup"
class=$(printf '%s\n' "$wm_class" | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ "$class" = "$id" ] || { echo "the window's class is '$class', not '$id'"; exit 1; }
[ "$startup" = "$id" ] || { echo "StartupWMClass is '$startup', not '$id'"; exit 1; }
