#!/usr/bin/env bash
# scripts/demo as a user runs it without a display, in a home of its own: the gadget starts on
# the demo's data, the report runs on its copy at the same time, and nothing is written into
# the user's home (the autostart entry goes to the demo's folder, with the demo's Wine prefix).
#   demo.sh <source folder> <build folder> <work folder>
set -uo pipefail
src=$1
build=$2
work=$3
rm -rf "$work"
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"

source "$(dirname "$0")/common.sh"

demo=$work/demo
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME \
    -u WINEPREFIX HOME="$work/home" XDG_RUNTIME_DIR="$work/run" BUILD_DIR="$build" \
    VORTENA_DEMO_DIR="$demo" "$src/scripts/demo" >"$work/demo.log" 2>&1
rc=$?
cat "$work/demo.log"
check "the demo runs" test "$rc" -eq 0
check "the gadget's screenshot" test -s "$demo/vortena.png"
check "the report ran beside the gadget" grep -q '^Atingido ' "$demo/relatorio.txt"
check "the report's period is this month" \
    grep -q "^Período    $(date +01/%m/%Y) a " "$demo/relatorio.txt"
entrada=$demo/config/autostart/Nuvoro.desktop
check "the autostart entry is in the demo's folder" test -f "$entrada"
check "it starts the gadget with the demo's Wine prefix" \
    grep -qx "Exec=env WINEPREFIX=$demo/wine $build/src/vortena" "$entrada"
check "the user's home is untouched" test -z "$(find "$work/home" -mindepth 1 -print -quit)"
find "$work/home" -mindepth 1 | head
exit $fail
