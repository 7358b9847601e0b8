#!/usr/bin/env bash
# End-to-end check of the gadget frame on a real X11 desktop: Xvfb with a window manager,
# a compositing manager and a tray. Usage: run.sh <e2e_gadget program> [nocomp]
set -u
prog=$1
mode=${2:-comp}
work=$(mktemp -d)
export WINEPREFIX=$work/wine XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$WINEPREFIX/drive_c/TempBrenk" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    xsession_stop
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/common.sh"

xsession_start "$mode" || { echo "FAIL - no desktop"; exit 1; }

clicks=$work/clicks
: >"$clicks"
"$prog" target "$clicks" >/dev/null 2>&1 & pids+=($!)
wait_for 10 sh -c 'xdotool search --name e2e-target >/dev/null' ||
    { echo "FAIL - target window"; exit 1; }

host_pid=
start_host() {
    "$prog" host >/dev/null 2>&1 &
    host_pid=$!
    pids+=($host_pid)
    wait_for 10 sh -c 'xdotool search --name e2e-host >/dev/null'
    sleep 1
}
stop_host() { kill "$host_pid" 2>/dev/null; wait "$host_pid" 2>/dev/null; sleep 0.3; }
# The icon is a window named after the program, embedded in the tray.
tray_icons() { xwininfo -root -tree | grep -c '"e2e_gadget": ("e2e_gadget" "e2e_gadget")'; }

for round in 1 2 3; do
    start_host
    stop_host
done
start_host
host=$(xdotool search --name e2e-host | head -1)

# The window manager takes its time under load: give it a few seconds.
check "host window off the taskbar" \
    wait_for 5 sh -c "xprop -id $host _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
check "host window kept above" \
    wait_for 5 sh -c "xprop -id $host _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"

# Where the gadget draws nothing, a click reaches the window below.
xdotool mousemove 150 150 click 1
sleep 0.5
check "click outside the gadget reaches the window below" grep -q click "$clicks"
: >"$clicks"
# On the gadget's panel the gadget takes it. Xvfb's 1280 x 800 screen: the panel is at
# (600, 100), 200 x 100; the target window would be under it only if moved, so move it there.
xdotool search --name e2e-target windowmove 550 50
sleep 0.5
xdotool mousemove 650 150 click 1
sleep 0.5
check "click on the gadget stays with the gadget" sh -c "! grep -q click '$clicks'"
xdotool mousemove 570 320 click 1
sleep 0.5
check "beside the gadget the window below still gets it" grep -q click "$clicks"

# The strip shows beside the gadget while the pointer is over it, and fades once it has left.
strip_mean() { # screenshot file
    convert "$1" -crop 23x84+805+100 +repage -colorspace gray -format '%[fx:mean]' info:
}
xdotool mousemove 570 320
sleep 2
import -window root "$work/no-strip.png"
# Two steps: entering the window is one event, moving over the gadget the next.
xdotool mousemove 650 150
sleep 0.2
xdotool mousemove 655 152
sleep 0.5
shot=${E2E_SHOT_DIR:-$PWD}/strip-$mode.png
import -window root "$shot"
echo "screenshot with the strip: $shot"
check "the strip shows after hovering" \
    awk -v a="$(strip_mean "$work/no-strip.png")" -v b="$(strip_mean "$shot")" \
    'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d > 0.05) }'

icons=$(tray_icons)
check "exactly one tray icon after several starts (found $icons)" test "$icons" -eq 1

stop_host
exit $fail
