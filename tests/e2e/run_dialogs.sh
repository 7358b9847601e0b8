#!/usr/bin/env bash
# The two dialogs on a real X11 desktop (Xvfb, openbox, with or without xcompmgr): a
# screenshot of the screen must show their stated colours and rounded corners.
# Usage: run_dialogs.sh <e2e_dialogs program> [nocomp]
set -u
prog=$1
mode=${2:-comp}
work=$(mktemp -d)
export WINEPREFIX=$work/wine XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$WINEPREFIX/drive_c" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

pids=()
cleanup() {
    local p n
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    # The database engine inside the program may take its time over a TERM; do not wait on it.
    for p in "${pids[@]}"; do
        n=30
        while ((n-- > 0)) && kill -0 "$p" 2>/dev/null; do sleep 0.1; done
        kill -KILL "$p" 2>/dev/null
    done
    xsession_stop
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/common.sh"

XSESSION_GEOMETRY=1024x600x24 XSESSION_XVFB_ARGS=-br XSESSION_TRAY=0 xsession_start "$mode" ||
    { echo "FAIL - no desktop"; exit 1; }

paint_root
root=$(root_colour "$mode")

"$prog" >"$work/prog.log" 2>&1 & pids+=($!)
wait_for 20 sh -c 'xdotool search --name "^About$" >/dev/null' &&
    wait_for 10 sh -c 'xdotool search --name "^Configurações$" >/dev/null' ||
    { echo "FAIL - the dialogs did not show"; cat "$work/prog.log"; exit 1; }

geometry() { # window name -> X Y
    local id
    id=$(xdotool search --name "$1" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y"
}
read -r cx cy < <(geometry '^Configurações$')
read -r ax ay < <(geometry '^About$')
shot=${E2E_SHOT_DIR:-$PWD}/dialogs-$mode.png
# Both dialogs drawn, and the root where no window is (its top-right pixel) in its colour: a
# root that went black is painted again, so the corner checks below read the dialogs' shapes.
painted() {
    near $((cx + 240)) $((cy + 12)) 787878 2 && near $((ax + 190)) $((ay + 1)) ffffff 3 || return 1
    near 1023 0 "$root" 2 || { [ "$mode" = comp ] || paint_root; return 1; }
}
check "both dialogs painted" shoot_until 10 painted

# The settings dialog, 250 x 465: its frame from x 1 to 249, from 8 pixels above the dialog's
# top to its bottom, rounded by 10 pixels (so only the bottom corners show round); the grey
# title bar on top (#787878), below it a gradient from #4D4D4D (8 pixels above the dialog's
# top) to #2F2F2F at two thirds of the frame's 473 pixels, #2F2F2F from there on.
check "settings: title bar #787878" near $((cx + 240)) $((cy + 12)) 787878 2
check "settings: background dark at the bottom (#2F2F2F)" near $((cx + 5)) $((cy + 455)) 2f2f2f 3
check "settings: background lighter at the top (#4B4B4B)" near $((cx + 3)) $((cy + 40)) 4b4b4b 3
check "settings: the gradient half-way (#393939)" near $((cx + 2)) $((cy + 200)) 393939 3
check "settings: the root at its left edge, beside the frame" near "$cx" $((cy + 200)) "$root" 3
for corner in "0 0 787878" "1 464 2f2f2f" "249 464 2f2f2f"; do
    read -r x y inside <<<"$corner"
    ix=$((x > 100 ? x - 5 : x + 5)) iy=$((y > 100 ? y - 5 : y + 5))
    check "settings: corner ($x,$y) shows the root" near $((cx + x)) $((cy + y)) "$root" 3
    check "settings: inside corner ($x,$y) is #$inside" near $((cx + ix)) $((cy + iy)) "$inside" 3
done
check "settings: orange check marks" some $((cx + 12)) $((cy + 360)) 20 60 f5ab28
check "settings: grey labels (#A9A9A9)" some $((cx + 16)) $((cy + 45)) 40 20 a9a9a9

# The About box, 380 x 204, rounded by 10 pixels: a gradient from white at the top to #B6B6B6
# at the bottom (#FDFDFD 5 pixels down, #B8B8B8 5 pixels up from the bottom).
check "About: white at the top" near $((ax + 190)) $((ay + 1)) ffffff 3
check "About: light grey at the bottom (#B6B6B6)" near $((ax + 100)) $((ay + 202)) b6b6b6 3
for corner in "0 0 fdfdfd" "379 0 fdfdfd" "0 203 b8b8b8" "379 203 b8b8b8"; do
    read -r x y inside <<<"$corner"
    ix=$((x > 100 ? x - 5 : x + 5)) iy=$((y > 100 ? y - 5 : y + 5))
    check "About: corner ($x,$y) shows the root" near $((ax + x)) $((ay + y)) "$root" 3
    check "About: inside corner ($x,$y) is #$inside" near $((ax + ix)) $((ay + iy)) "$inside" 3
done
check "About: teal title" some $((ax + 75)) $((ay + 15)) 288 32 008080
check "About: light OK button (#EFEFEF)" some $((ax + 150)) $((ay + 173)) 80 11 efefef

if ((fail)) && [ -n "${VORTENA_E2E_KEEP:-}" ]; then cp "$shot" "$VORTENA_E2E_KEEP"; fi
exit $fail
