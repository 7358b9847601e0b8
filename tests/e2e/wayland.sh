#!/usr/bin/env bash
# The gadget on a Wayland desktop: weston, nested in a private Xvfb (its X11 backend, so
# xdotool's clicks reach it as the pointer's), with XWayland.
#   wayland.sh <program dir> <e2e_vendas helper> <e2e_wayland helper>
#
# 1. With WAYLAND_DISPLAY and DISPLAY set and no QT_QPA_PLATFORM, the gadget runs through
#    XWayland (the xcb platform).
# 2. Forced to native Wayland, it warns once that it cannot place itself, and a click outside
#    the gadget reaches the window below it.
set -u
bin=$1
ajuda=$2
janela=$3
command -v weston >/dev/null || { echo "skipped: weston is not installed"; exit 77; }

source "$(dirname "$0")/common.sh"
e2e_home

pids=()
trap e2e_cleanup EXIT

# --- the desktop: Xvfb alone, weston in it --------------------------------------------------
XSESSION_TRAY=0
xsession_start nocomp || { echo "FAIL - no X server"; exit 1; }
xdisplay=$DISPLAY
socket=vortena-e2e-$$
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket="$socket" \
    --xwayland --idle-time=0 --log="$work/weston.log" >/dev/null 2>&1 &
pids+=($!)
export WAYLAND_DISPLAY=$socket
if ! wait_for 20 grep -q 'xserver listening on display' "$work/weston.log" ||
    ! wait_for 20 test -S "$XDG_RUNTIME_DIR/$socket"; then
    echo "FAIL - weston did not start"
    cat "$work/weston.log"
    exit 1
fi
xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -1)
echo "weston on $xdisplay, XWayland on $xwayland"

plataforma() { # the Qt platform plugin the process loaded
    grep -o 'platforms/libq[a-z-]*\.so' "/proc/$1/maps" 2>/dev/null | sort -u | tr '\n' ' '
}

# --- 1. a Wayland session with XWayland: X11 ------------------------------------------------
# No configuration file: the gadget waits at its warning box, its platform chosen. Qt alone
# would pick native Wayland in such a session (the window below, the same Qt, shows it).
export XDG_SESSION_TYPE=wayland
DISPLAY=$xwayland "$janela" "$work/nada.txt" >/dev/null 2>&1 &
pid=$!
pids+=($pid)
wait_for 20 sh -c "grep -q 'platforms/libq' /proc/$pid/maps"
check "Qt alone picks native Wayland" test "$(plataforma $pid)" = "platforms/libqwayland-generic.so "
kill $pid
DISPLAY=$xwayland "$bin/vortena" >"$work/xcb.log" 2>&1 &
pid=$!
pids+=($pid)
check "the gadget starts" wait_for 20 sh -c "grep -q 'platforms/libq' /proc/$pid/maps"
check "it runs through XWayland" test "$(plataforma $pid)" = "platforms/libqxcb.so "
check "without a word about Wayland" sh -c "! grep -q Wayland '$work/xcb.log'"
kill $pid
wait $pid 2>/dev/null

# --- 2. native Wayland, forced ----------------------------------------------------------------
"$ajuda" banco "$work/erp.fdb" || { echo "FAIL - fixture database"; exit 1; }
printf '%s\r\n' \
    '[Configuracoes]' 'LocRem=L' 'Servidor=' 'Protocolo=0' "CaminhoBanco=$work/erp.fdb" \
    'Usuario=SYSDBA' 'Senha=x' \
    '[GadGetVendas]' 'Meta=7500' 'Modo=G' 'Transparencia=100' 'Empresa=' \
    'AtualizaDados=1' 'Devolucoes=1' 'Trocas=1' 'Pedidos=2' 'TipoVenda=0000' 'FiltroData=0' \
    'DataInicial=01/03/2001' 'DataFinal=31/03/2001' 'Periodo=1' \
    'HoraIniExp=08:00' 'HoraFimExp=18:00' >"$config"

# The window below: it fills the output and records the presses it gets.
cliques=$work/cliques.txt
QT_QPA_PLATFORM=wayland "$janela" "$cliques" >"$work/janela.log" 2>&1 &
pids+=($!)
sleep 1
DISPLAY=$xdisplay xdotool mousemove 500 300 click 1
check "the window below takes clicks" wait_for 10 test -s "$cliques"
: >"$cliques"

rotulos=$work/rotulos.txt
QT_QPA_PLATFORM=wayland VORTENA_DUMP_LABELS=$rotulos "$bin/vortena" >"$work/wayland.log" 2>&1 &
pid=$!
pids+=($pid)
check "the gadget refreshes on native Wayland" wait_for 30 test -s "$rotulos"
check "it runs as a Wayland client" test "$(plataforma $pid)" = "platforms/libqwayland-generic.so "
sleep 1
check "it says once what the session does not allow" \
    test "$(grep -c 'numa sessão Wayland nativa' "$work/wayland.log")" -eq 1
check "and nothing else" test "$(wc -l <"$work/wayland.log")" -eq 1
# The gadget sits at the top right; the left half of the output is empty of it. The first
# click may only give the focus; the presses are counted on the window below.
DISPLAY=$xdisplay xdotool mousemove 200 500 click 1
sleep 0.3
DISPLAY=$xdisplay xdotool mousemove 300 600 click 1
check "a click outside the gadget reaches the window below" wait_for 10 test -s "$cliques"
check "the gadget still runs" kill -0 $pid
if [ "$fail" -ne 0 ]; then
    echo "---- vortena:"
    cat "$work/wayland.log"
    echo "---- weston:"
    tail -20 "$work/weston.log"
fi
exit $fail
