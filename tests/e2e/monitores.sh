#!/usr/bin/env bash
# The real sales gadget on a desktop of two monitors: Xvfb's one 2560 x 800 screen split by
# RandR into two monitors of 1280 x 800 (the left one primary), with openbox, xcompmgr and a
# tray. The gadget is dragged onto the right monitor and is there again after a restart; when
# that monitor goes away it comes back to the top right of the primary one, and is placed there
# at the next start while the monitor is still missing.
#
#   monitores.sh <program dir> <e2e_vendas helper> <artefact dir>
set -u
bin=$1
ajuda=$2
artefatos=$3
mkdir -p "$artefatos"

source "$(dirname "$0")/common.sh"
e2e_home
rotulos=$work/rotulos.txt

pids=()
trap e2e_cleanup EXIT

# --- the desktop: two monitors -----------------------------------------------------------------
# RandR monitors live as long as the X server keeps running, which it does while the window
# manager is connected.
XSESSION_GEOMETRY=2560x800x24 xsession_start || { echo "FAIL - no desktop"; exit 1; }
xrandr --setmonitor esquerda 1280/338x800/211+0+0 screen >/dev/null &&
    xrandr --setmonitor direita 1280/338x800/211+1280+0 none ||
    { echo "FAIL - no RandR monitors"; exit 1; }
xrandr --listmonitors
xdotool mousemove 5 5

"$ajuda" banco "$work/erp.fdb" || { echo "FAIL - fixture database"; exit 1; }
# The dial at 50 % of the target (its needle straight up), on a period wholly in the past.
printf '%s\r\n' \
    '[Configuracoes]' 'LocRem=L' 'Servidor=' 'Protocolo=0' "CaminhoBanco=$work/erp.fdb" \
    'Usuario=SYSDBA' "Senha=${VORTENA_FB_PASSWORD:-masterkey}" \
    '[GadGetVendas]' 'Meta=10000' 'Modo=G' 'Transparencia=100' 'Empresa=001' \
    'AtualizaDados=60' 'SempreVisivel=1' 'PosX=300' 'PosY=200' \
    'Devolucoes=1' 'Trocas=1' 'Pedidos=2' 'TipoVenda=0000' 'FiltroData=0' \
    'DataInicial=01/03/2001' 'DataFinal=31/03/2001' 'Periodo=1' \
    'HoraIniExp=08:00' 'HoraFimExp=18:00' >"$config"

# The first refresh, then a moment for the window manager to take the window in.
inicia_gadget_e_espera() { inicia_gadget && sleep 0.7; }
terminou() { ! grep -qs '^State:[[:space:]]*[^Z]' "/proc/$1/status"; }
# The close button: the strip's first button, at (286, 0) in the gadget at (x, y).
fecha_gadget() { # x, y
    xdotool mousemove $(($1 + 200)) $(($2 + 100))
    sleep 0.3
    xdotool mousemove $(($1 + 201)) $(($2 + 101))
    sleep 0.3
    xdotool mousemove $(($1 + 286 + 11)) $(($2 + 11))
    sleep 0.3
    xdotool click 1
    wait_for 5 terminou "$gadget_pid"
    local rc=$?
    [ $rc -eq 0 ] || kill -KILL "$gadget_pid" 2>/dev/null
    wait "$gadget_pid" 2>/dev/null
    xdotool mousemove 5 5
    return $rc
}
# The dial's needle straight up, with its pivot at (118 + 74, 36 + 76) in the gadget at (x, y),
# read off a screenshot of the whole desktop that is kept.
dial_em() { # name x y
    xdotool mousemove 5 5
    sleep 0.5
    import -window root "$artefatos/$1.png"
    echo "screenshot: $artefatos/$1.png"
    "$ajuda" ponteiro "$artefatos/$1.png" $(($2 + 118 + 74)) $(($3 + 36 + 76))
}

# The gadget's container is 314 wide: at the top right of the primary monitor it stands at
# (1280 - 314, 20).
canto_x=966
canto_y=20

check "first refresh on the left monitor" inicia_gadget_e_espera
check "the dial is drawn at the saved position" dial_em monitores-esquerda 300 200

# Dragged by its content onto the right monitor, 1400 to the right.
xdotool mousemove 500 300
sleep 0.3
xdotool mousemove 501 301
sleep 0.3
xdotool mousedown 1
sleep 0.2
for i in $(seq 1 14); do
    xdotool mousemove $((501 + 100 * i)) 301
    sleep 0.05
done
sleep 0.3
xdotool mouseup 1
check "the position on the right monitor is saved" \
    wait_for 5 sh -c "grep -aq '^PosX=1700' '$config' && grep -aq '^PosY=200' '$config'"
echo "saved position: $(chave PosX), $(chave PosY)"
check "the dial is drawn on the right monitor" dial_em monitores-direita 1700 200
check "the close button ends the program" fecha_gadget 1700 200

check "restarted" inicia_gadget_e_espera
check "after a restart the dial is still on the right monitor" \
    dial_em monitores-direita-de-novo 1700 200

xrandr --delmonitor direita
xrandr --listmonitors
sleep 1
check "the right monitor gone, the gadget is back at the primary one's top right" \
    dial_em monitores-de-volta $canto_x $canto_y
check "nothing written while it came back" test "$(chave PosX)" = 1700
check "the close button ends the program" fecha_gadget $canto_x $canto_y

check "restarted with one monitor" inicia_gadget_e_espera
check "a position on no monitor starts at the primary one's top right" \
    dial_em monitores-sem-direita $canto_x $canto_y
check "the close button ends the program" fecha_gadget $canto_x $canto_y

exit $fail
