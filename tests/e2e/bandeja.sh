#!/usr/bin/env bash
# The gadget's notification-area icon on a private X11 desktop with a tray (trayer): one icon,
# the same window through refreshes; a left click refreshes; its menu, worked with the
# keyboard, brings the gadget back to the top right corner and closes the program as the close
# button does. A screenshot of the open menu is kept in <artefact dir>.
#   bandeja.sh <program dir> <e2e_vendas helper> <artefact dir>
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

xsession_start || { echo "FAIL - no desktop"; exit 1; }
xdotool mousemove 5 5

"$ajuda" banco "$work/erp.fdb" || { echo "FAIL - fixture database"; exit 1; }
printf '%s\r\n' \
    '[Configuracoes]' 'LocRem=L' 'Servidor=' 'Protocolo=0' "CaminhoBanco=$work/erp.fdb" \
    'Usuario=SYSDBA' 'Senha=x' \
    '[GadGetVendas]' 'Meta=7500' 'Modo=G' 'Transparencia=100' 'Empresa=' \
    'AtualizaDados=1' 'PosX=300' 'PosY=200' 'Devolucoes=1' 'Trocas=1' 'Pedidos=2' \
    'TipoVenda=0000' 'FiltroData=0' 'DataInicial=01/03/2001' 'DataFinal=31/03/2001' \
    'Periodo=1' 'HoraIniExp=08:00' 'HoraFimExp=18:00' >"$config"

# Windows of the program's class named after it: the icon embedded in the tray (small) and
# the open menu (large); the host window is named Form1.
janelas() { # small|large
    xwininfo -root -tree 2>/dev/null | grep '"vortena": ("vortena" "vortena")' |
        awk -v q="$1" '{split($(NF-1), s, "[x+]"); if ((s[1] < 64) == (q == "small")) print}'
}
icone() { janelas small | awk '{print $1}'; }
centro() { # the icon's centre on the screen
    janelas small | head -1 |
        awk '{split($(NF-1), s, "[x+]"); split($NF, a, "+"); print a[2] + int(s[1] / 2), a[3] + int(s[2] / 2)}'
}
uma() { [ "$(janelas small | wc -l)" -eq 1 ]; }
menu_aberto() { [ -n "$(janelas large)" ]; }

VORTENA_DUMP_LABELS=$rotulos "$bin/vortena" >"$work/vortena.log" 2>&1 &
gadget=$!
pids+=($gadget)
if ! check "first refresh" wait_for 30 test -s "$rotulos"; then
    cat "$work/vortena.log"
    exit 1
fi
check "one icon in the tray" wait_for 10 uma
antes=$(icone)
read -r ix iy <<<"$(centro)"
echo "icon $antes at ($ix, $iy)"

# A left click refreshes; the icon stays the same window, in its place.
for i in 1 2; do
    rm -f "$rotulos"
    xdotool mousemove "$ix" "$iy" click 1
    check "left click $i refreshes" wait_for 10 test -s "$rotulos"
done
check "the same icon after the refreshes" test "$(icone)" = "$antes"
check "still one icon" uma
check "the refresh with no drag left the position alone" test "$(chave PosX)" = 300

# The menu: a right click opens it above the icon.
xdotool mousemove "$ix" "$iy" click 3
check "the menu opens" wait_for 5 menu_aberto
sleep 0.3
shot=$artefatos/menu.png
import -window root "$shot"
echo "screenshot of the menu: $shot"
# "Trazer para a tela", the fourth entry: back to the top right corner, saved.
xdotool key Down Down Down Down Return
check "the gadget is brought back to the top right and saved" wait_for 5 sh -c "grep -aq '^PosY=20' '$config'"
px=$(chave PosX)
check "at the right edge of the screen (PosX $px)" test "$px" -gt 900
# "Fechar", the last entry: what the close button does.
xdotool mousemove "$ix" "$iy" click 3
sleep 0.5
xdotool key Up Return
check "Fechar ends the program" wait_for 10 sh -c "! kill -0 $gadget 2>/dev/null"
check "and removes the autostart entry" test ! -e "$XDG_CONFIG_HOME/autostart/Nuvoro.desktop"
check "and writes IniWindows=0" test "$(chave IniWindows)" = 0
check "and leaves no icon" test -z "$(icone)"
exit $fail
