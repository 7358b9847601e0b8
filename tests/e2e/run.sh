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
# Xvfb's 1280 x 800 screen: the gadget's panel is at (600, 100), 200 x 100, grey (#808080),
# its strip 5 pixels right of it at (805, 100). The target window (#D0E0F0) lies under both,
# from (550, 50) to (850, 350).
xdotool search --name e2e-target windowmove 550 50
target=d0e0f0
shot=$work/screen.png
check "the window below is shown" shoot_until 10 near 570 320 "$target" 2

host_pid=
start_host() { # true once the gadget's panel is on the screen
    "$prog" host >/dev/null 2>&1 &
    host_pid=$!
    pids+=($host_pid)
    wait_for 10 sh -c 'xdotool search --name e2e-host >/dev/null 2>&1' &&
        shoot_until 10 near 700 150 808080 2
}
stop_host() { kill "$host_pid" 2>/dev/null; wait "$host_pid" 2>/dev/null; }
# The icon is a window named after the program, embedded in the tray.
tray_icons() { xwininfo -root -tree | grep -c '"e2e_gadget": ("e2e_gadget" "e2e_gadget")'; }

for round in 1 2 3; do
    check "start $round: the gadget is drawn" start_host
    stop_host
done
check "last start: the gadget is drawn" start_host
host=$(xdotool search --name e2e-host | head -1)

# The window manager takes its time under load: give it a few seconds.
check "host window off the taskbar" \
    wait_for 5 sh -c "xprop -id $host _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
check "host window kept above" \
    wait_for 5 sh -c "xprop -id $host _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"

# Where the gadget draws nothing, a click reaches the window below.
xdotool mousemove 570 320 click 1
check "a click beside the gadget reaches the window below" \
    wait_for 5 grep -qx 'click 570 320' "$clicks"
# On the panel the gadget takes it. The window below receives its clicks in order: once a
# later click beside the gadget has reached it, an earlier one on the panel would have too.
: >"$clicks"
xdotool mousemove 650 150 click 1
xdotool mousemove 560 330 click 1
check "a later click beside the gadget arrives" wait_for 5 grep -qx 'click 560 330' "$clicks"
check "the click on the panel stayed with the gadget" \
    sh -c "! grep -q '^click 650 150' '$clicks'"

# The strip shows beside the gadget while the pointer is over it, and fades once it has left.
# Its buttons are pictures on a grey tile (a gradient from #6E6E6E to #4A4A4A): the close
# button at the top, a white cross through its centre; the move handle at the bottom (Y 84),
# a grip of white dots, the first at (7, 5).
xdotool mousemove 570 320
check "no strip while the pointer is elsewhere: the window below shows there" \
    shoot_until 5 near 816 111 "$target" 2
# Two steps: entering the window is one event, moving over the gadget the next.
xdotool mousemove 650 150
sleep 0.2
xdotool mousemove 655 152
strip_drawn() {
    near 816 111 ffffff 16 && # the close button's cross
        near 808 111 5c5c5c 6 && # its tile, half-way down
        near 812 189 ffffff 24 && # the grip's first dot
        near 814 191 626262 6 # the grip's tile between the dots
}
shot=${E2E_SHOT_DIR:-$PWD}/strip-$mode.png
check "the strip's icons on their grey tiles after hovering" shoot_until 5 strip_drawn
echo "screenshot with the strip: $shot"
check "beside the strip the window below still shows" near 834 150 "$target" 2

icons=$(tray_icons)
check "exactly one tray icon after several starts (found $icons)" test "$icons" -eq 1
stop_host

# Dragging. While it is held the gadget is drawn from pictures of its parts and its shape is
# the last one translated: what the X server holds must be the shape computed anew at every
# place it rests, and a text changed after it moved must show (not the picture taken before).
# The program appends what it saw to $drag (see e2e_gadget.cpp); its label, just below the
# panel, turns into two white blocks 10 px high once the gadget has moved 80 px.
drag=$work/arrasto
: >"$drag"
"$prog" arrasto "$drag" >/dev/null 2>&1 &
host_pid=$!
pids+=($host_pid)
shot=${E2E_SHOT_DIR:-$PWD}/drag-$mode.png
check "drag: the gadget is drawn" shoot_until 10 near 700 150 808080 2
xdotool mousemove 650 150
sleep 0.2
xdotool mousemove 655 152
check "drag: the strip shows" shoot_until 5 strip_drawn
leg() { # dx dy: the pointer moves there in 10 steps, then rests
    local i
    for i in $(seq 10); do
        xdotool mousemove_relative -- $(($1 / 10)) $(($2 / 10))
        sleep 0.02
    done
    sleep 0.5
}
label_white() { # the gadget's place x y: the label's first block is white
    near $(($1 + 23)) $(($2 + 105)) ffffff 24
}
last_rest() { sed -n 's/^forma \([-0-9.]*\) \([-0-9.]*\) .*/\1 \2/p' "$drag" | tail -1; }
xdotool mousemove 816 195 sleep 0.2 mousedown 1
leg -100 50
leg -100 50
read -r gx gy < <(last_rest)
check "drag: the text set after the gadget moved is drawn, still held (at ${gx:-?} ${gy:-?})" \
    shoot_until 3 label_white "${gx:-0}" "${gy:-0}"
leg -150 150
read -r gx gy < <(last_rest)
check "drag: the text is drawn at the next place (${gx:-?} ${gy:-?})" \
    shoot_until 3 label_white "${gx:-0}" "${gy:-0}"
xdotool mouseup 1
check "drag: the gadget let go" wait_for 5 grep -q '^solto' "$drag"
check "drag: the text is drawn once let go" shoot_until 3 label_white "${gx:-0}" "${gy:-0}"
check "drag: the text was set during the drag" grep -q '^texto' "$drag"
rests=$(grep -c '^forma .* ok$' "$drag")
check "drag: the window's shape was checked at 3 places at least (found $rests)" test "$rests" -ge 3
check "drag: the window's shape is the one computed anew at every place" \
    sh -c "! grep -q difere '$drag'"
sed 's/^/  /' "$drag"

stop_host
exit $fail
