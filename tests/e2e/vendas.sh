#!/usr/bin/env bash
# The real sales gadget on a private X11 desktop (Xvfb, openbox, xcompmgr, trayer), against a
# Firebird database made for the test.
#
#   vendas.sh <case> <program dir> <e2e_vendas helper> <artefact dir> [comp|nocomp]
#
#   tela     the dial and the thermometer at 50 % of the target, read off screenshots; the
#            collapsed view's panel on hover and the thermometer's label at 150 %, drawn as
#            they should be with a compositor and without one (the last argument)
#   numeros  the gadget's figures and the report's, against the fixture's hand-computed ones
#   arrasto  the gadget follows a drag and closes while a refresh waits on a database that
#            does not answer (needs the loopback server; exit 77, skipped, without
#            VORTENA_FB_HOST)
#
# <program dir> holds vortena and vortena-report. Screenshots are kept in <artefact dir>. The program runs in pt_BR, on a period wholly in the past (March 2001), so
# nothing depends on this machine's locale or clock.
set -u
caso=$1
bin=$2
ajuda=$3
artefatos=$4
modo=${5:-comp}
mkdir -p "$artefatos"

source "$(dirname "$0")/common.sh"
e2e_home
rotulos=$work/rotulos.txt

pids=()
proxy_pid=
cleanup() {
    local p
    if [ -n "$proxy_pid" ]; then
        kill -CONT -- "-$proxy_pid" 2>/dev/null
        kill -- "-$proxy_pid" 2>/dev/null
    fi
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    xsession_stop
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# --- the desktop ---------------------------------------------------------------------------
xsession_start "$modo" || { echo "FAIL - no desktop"; exit 1; }
paint_root
raiz=$(root_colour "$modo")
xdotool mousemove 5 5

# --- the configuration -----------------------------------------------------------------------
# escreve_config <LocRem> <Servidor> <CaminhoBanco> <Modo> <Meta> <Empresa> <AtualizaDados>
# The gadget sits at (300, 200). The password is written to the file only, never shown.
escreve_config() {
    local senha=${VORTENA_FB_PASSWORD:-masterkey}
    printf '%s\r\n' \
        '[Configuracoes]' "LocRem=$1" "Servidor=$2" 'Protocolo=0' "CaminhoBanco=$3" \
        'Usuario=SYSDBA' "Senha=$senha" \
        '[GadGetVendas]' "Meta=$5" "Modo=$4" 'Transparencia=100' "Empresa=$6" \
        "AtualizaDados=$7" 'SempreVisivel=1' 'PosX=300' 'PosY=200' \
        'Devolucoes=1' 'Trocas=1' 'Pedidos=2' 'TipoVenda=0000' 'FiltroData=0' \
        'DataInicial=01/03/2001' 'DataFinal=31/03/2001' 'Periodo=1' \
        'HoraIniExp=08:00' 'HoraFimExp=18:00' >"$config"
}
posicao_salva() { test "$(chave PosX)" = "$1" && test "$(chave PosY)" = "$2"; } # x y

# --- the program -----------------------------------------------------------------------------
# A process that ended is a zombie until this shell reaps it: count that as ended.
terminou() { ! grep -qs '^State:[[:space:]]*[^Z]' "/proc/$1/status"; }
# Ends the gadget with its close button, the strip's first button at (286, 0) in the gadget at
# (x, y); the strip shows while the pointer is over the gadget. False when the program is still
# running 5 s later; it is then killed, so the next start is not refused as a second instance.
fecha_gadget() { # x, y
    local gx=$1 gy=$2
    botao_da_faixa 0
    wait_for 5 terminou "$gadget_pid"
    local rc=$?
    if [ $rc -ne 0 ]; then
        kill -KILL "$gadget_pid" 2>/dev/null
        echo "---- vortena's output:"
        cat "$work/vortena.log"
    fi
    wait "$gadget_pid" 2>/dev/null
    xdotool mousemove 5 5
    return $rc
}
rotulo() { grep "^$1=" "$rotulos" | cut -d= -f2-; }
foto() { # name [command...]: a screenshot of the whole screen, kept in $shot; with a
    # command, taken again until the command holds (the first paint of what it reads)
    shot=$artefatos/$1.png
    shift
    echo "screenshot: $shot"
    if [ $# -gt 0 ]; then
        shoot_until 10 "$@"
    else
        import -window root "$shot"
    fi
}
# Clicks the strip's button at that Y in the gadget at (gx, gy). The pointer first moves over
# the gadget, in two steps (entering the window is one event, moving over the gadget the
# next), onto a point both views draw (the dial, or the thermometer's tube), until the strip
# shows: its close button's white cross at (297, 11).
botao_da_faixa() { # y
    local shot=$work/faixa.png
    xdotool mousemove $((gx + 238)) $((gy + 140))
    sleep 0.2
    xdotool mousemove $((gx + 239)) $((gy + 141))
    shoot_until 5 near $((gx + 297)) $((gy + 11)) ffffff 16 || echo "  the strip did not show"
    xdotool mousemove $((gx + 286 + 11)) $((gy + $1 + 11))
    sleep 0.2
    xdotool click 1
}
# Geometry of the gadget at (gx, gy): the dial picture at (118, 36), its needle's pivot at
# (74, 76) in it; the thermometer picture at (98, 36), its column's base at (143.5, 113).
gx=300
gy=200

case "$caso" in
tela)
    "$ajuda" banco "$work/erp.fdb" || { echo "FAIL - fixture database"; exit 1; }
    escreve_config L '' "$work/erp.fdb" G 10000 001 1
    check "dial view: first refresh" inicia_gadget
    check "dial view: 50,00% under the dial" test "$(rotulo lblPorcGauge)" = "50,00%"
    agulha() { "$ajuda" ponteiro "$shot" $((gx + 118 + 74)) $((gy + 36 + 76)); }
    check "dial view: the needle points straight up" foto "vendas-dial-$modo" agulha
    # The panel, 281 x 241 at the gadget's corner, a gradient from #B4B4B4 at the bottom to
    # #E5E5E5 at the top: #DFDFDF 30 pixels down, #BCBCBC 200 pixels down.
    painel() { near $((gx + 60)) $((gy + 30)) dfdfdf 3 && near $((gx + 200)) $((gy + 200)) bcbcbc 3; }
    check "dial view: the panel's gradient" painel
    # Collapsed by the strip's minimise button (the second, at Y 21): only the dial is left,
    # and the panel comes back while the pointer is over the gadget.
    botao_da_faixa 21
    xdotool mousemove 5 5
    check "collapsed: the desktop shows where the panel was" \
        foto "vendas-recolhido-$modo" near $((gx + 60)) $((gy + 30)) "$raiz" 3
    xdotool mousemove $((gx + 118 + 75)) $((gy + 36 + 40))
    sleep 0.3
    xdotool mousemove $((gx + 118 + 76)) $((gy + 36 + 41))
    check "collapsed: the panel shows on hover, its gradient whole" \
        foto "vendas-recolhido-hover-$modo" painel
    check "dial view: the close button ends the program" fecha_gadget $gx $gy

    escreve_config L '' "$work/erp.fdb" T 10000 001 1
    check "thermometer view: first refresh" inicia_gadget
    check "thermometer view: 50,00% beside the marker" test "$(rotulo lblPorcTerm)" = "50,00%"
    coluna() { "$ajuda" termometro "$shot" "$((gx + 98 + 143)).5" $((gy + 36 + 113)) 50; }
    check "thermometer view: the column is 50 units high" foto "vendas-termometro-$modo" coluna
    check "thermometer view: the close button ends the program" fecha_gadget $gx $gy

    # 5.000,00 of 3.333,33: 150 %. The label, 128 wide at X -4 in the picture, is kept at the
    # picture's top; its text, right-aligned, ends at X 124 and is about 44 wide. Between its
    # black letters the desktop must show, and nothing at all left of them.
    escreve_config L '' "$work/erp.fdb" T 3333,33 001 1
    check "thermometer at 150 %: first refresh" inicia_gadget
    check "thermometer at 150 %: the label reads 150,00%" test "$(rotulo lblPorcTerm)" = "150,00%"
    botao_da_faixa 21
    xdotool mousemove 5 5
    rotulo_150() {
        near $((gx + 98 + 10)) $((gy + 36 + 8)) "$raiz" 3 &&
            some $((gx + 98 + 84)) $((gy + 36 + 4)) 38 8 000000 &&
            some $((gx + 98 + 84)) $((gy + 36 + 4)) 38 8 "$raiz"
    }
    check "thermometer at 150 %, collapsed: the label's letters on the desktop, no box" \
        foto "vendas-termometro-150-$modo" rotulo_150
    check "thermometer at 150 %: the close button ends the program" fecha_gadget $gx $gy
    ;;

numeros)
    "$ajuda" banco "$work/erp.fdb" || { echo "FAIL - fixture database"; exit 1; }
    # The fixture's March: 3.000,00 + 2.500,50 sold, 500,50 returned, 5.000,00 net, of a target
    # of 7.500,00: 66,666...%, shown rounded, 66,67%. The month is wholly past, so its
    # projection is its total.
    escreve_config L '' "$work/erp.fdb" G 7500 001 1
    # An embedded database is open in one process at a time: the report first.
    "$bin/vortena-report" --json >"$work/relatorio.json" 2>"$work/relatorio.err"
    check "the report runs" test $? -eq 0
    check "the report's figures are the fixture's" jq -e '.total == 5000 and .projection == 5000
        and .target == 7500 and .percentage == 66.67 and .period_start == "2001-03-01"
        and .period_end == "2001-03-31" and .branch_name == "Loja Centro"' "$work/relatorio.json" \
        >/dev/null
    check "first refresh" inicia_gadget
    check "the close button ends the program" fecha_gadget $gx $gy
    for par in "lblVendasGauge lblValorVenda=5.000,00" \
        "lblTendenciaGauge lblTendencia=5.000,00" \
        "lblMetaGauge lblMeta=7.500,00" \
        "lblPorcGauge lblPorcTerm=66,67%" \
        "lblPeriodoGauge2 lblPeriodo2=01/03/2001 a 31/03/2001" \
        "lblNomeFilialGau lblNomeFilialTer=Loja Centro"; do
        esperado=${par#*=}
        for nome in ${par%%=*}; do
            check "$nome shows $esperado (has $(rotulo "$nome"))" test "$(rotulo "$nome")" = "$esperado"
        done
    done
    ;;

arrasto)
    if [ -z "${VORTENA_FB_HOST:-}" ]; then
        echo "skipped: no loopback server (VORTENA_FB_HOST is not set)"
        exit 77
    fi
    fb_port=${VORTENA_FB_PORT:-3050}
    # The server's own account creates the database file: a folder open to it.
    dbdir=$work/srv
    mkdir -p "$dbdir" && chmod 755 "$work" && chmod 777 "$dbdir"
    "$ajuda" banco "$VORTENA_FB_HOST/$fb_port:$dbdir/erp.fdb" ||
        { echo "FAIL - fixture database on the server"; exit 1; }

    # A TCP proxy in front of the server, in a process group of its own so that all of it,
    # the listener and the connection it serves, can be frozen at once.
    porta_livre() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
    porta=$((20000 + RANDOM % 20000))
    while ! porta_livre "$porta"; do porta=$((20000 + RANDOM % 20000)); done
    setsid socat "TCP-LISTEN:$porta,bind=127.0.0.1,fork,reuseaddr" \
        "TCP:$VORTENA_FB_HOST:$fb_port" >/dev/null 2>&1 &
    proxy_pid=$!
    porta_aberta() { (exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null; }
    wait_for 10 porta_aberta || { echo "FAIL - the proxy did not start"; exit 1; }
    # Bytes the proxy holds unread, on the connections it accepted, or connections waiting in
    # its listen queue: the receive queue of its sockets (/proc/net/tcp, ports in hex).
    espera_no_proxy() {
        local hex sl endereco remoto estado filas resto
        hex=$(printf '%04X' "$porta")
        while read -r sl endereco remoto estado filas resto; do
            [ "${endereco##*:}" = "$hex" ] || continue
            ((16#${filas##*:} > 0)) && return 0
        done </proc/net/tcp
        return 1
    }

    # AtualizaDados 0: once a click starts the main timer, a refresh starts at once.
    escreve_config R "127.0.0.1/$porta" "$dbdir/erp.fdb" G 10000 001 0
    check "first refresh through the proxy" inicia_gadget
    check "autostart entry while the gadget runs" test -f "$XDG_CONFIG_HOME/autostart/Nuvoro.desktop"

    nada_no_proxy() { ! espera_no_proxy; }
    # The database hangs: the proxy, its listener and its connections frozen.
    kill -STOP -- "-$proxy_pid"
    # The settings dialog (the strip's wrench, fourth button at (286, 42)); true when it shows
    # within the seconds given (3 by default). It reads its lists in the background: its first
    # opening does not wait for the database.
    abre_configuracoes() { # [seconds]
        botao_da_faixa 42
        wait_for "${1:-3}" sh -c 'xdotool search --onlyvisible --name "^Configura" >/dev/null'
    }
    # Clicks a button of the dialog: Salvar at (80, 442), Cancelar at (163, 442) in it; true
    # when the dialog has gone within the seconds given (5 by default).
    botao_do_dialogo() { # x y [seconds]
        local d X Y
        d=$(xdotool search --onlyvisible --name "^Configura" | head -1)
        eval "$(xdotool getwindowgeometry --shell "$d")"
        xdotool mousemove $((X + $1)) $((Y + $2))
        sleep 0.2
        xdotool click 1
        wait_for "${3:-5}" sh -c '! xdotool search --onlyvisible --name "^Configura" >/dev/null'
    }
    check "the settings dialog opens at once the first time while the database hangs" \
        abre_configuracoes
    check "its lists wait on the database" wait_for 10 espera_no_proxy
    # Both dialogs beside the real gadget, photographed and checked for their colours.
    d=$(xdotool search --onlyvisible --name "^Configura" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$d" | sed 's/^/dlg_/')"
    check "settings beside the gadget: title bar #787878" \
        foto vendas-configuracoes near $((dlg_X + 240)) $((dlg_Y + 12)) 787878 2
    check "settings beside the gadget: orange check marks" \
        some $((dlg_X + 12)) $((dlg_Y + 360)) 20 60 f5ab28
    check "settings beside the gadget: grey labels" some $((dlg_X + 16)) $((dlg_Y + 45)) 40 20 a9a9a9
    check "Cancelar closes it at once (within 1 s)" botao_do_dialogo 163 442 1
    # The database answers again: the lists are read, and nothing waits on the proxy.
    kill -CONT -- "-$proxy_pid"
    check "the proxy serves what waited" wait_for 20 nada_no_proxy

    # The About box: the strip's fifth button, at (286, 63); OK at (190, 184) in the box.
    botao_da_faixa 63
    check "the About box opens" wait_for 10 sh -c 'xdotool search --onlyvisible --name "^About$" >/dev/null'
    a=$(xdotool search --onlyvisible --name "^About$" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$a" | sed 's/^/sob_/')"
    check "About beside the gadget: white at the top" \
        foto vendas-sobre near $((sob_X + 190)) $((sob_Y + 1)) ffffff 3
    check "About beside the gadget: teal title" some $((sob_X + 75)) $((sob_Y + 15)) 288 32 008080
    xdotool mousemove $((sob_X + 190)) $((sob_Y + 184))
    sleep 0.2
    xdotool click 1
    check "OK closes the About box" \
        wait_for 5 sh -c '! xdotool search --onlyvisible --name "^About$" >/dev/null'

    kill -STOP -- "-$proxy_pid"
    # "Salvar" restarts the gadget: its refresh then waits on the frozen proxy.
    check "the settings dialog opens again while the database hangs" abre_configuracoes
    check "Salvar closes the dialog at once (within 1 s)" botao_do_dialogo 80 442 1
    check "a refresh waits on the database" wait_for 10 espera_no_proxy

    # Drag by the move handle (the strip shows while the pointer is over the gadget; the
    # handle is its sixth button, at (286, 84) in the gadget, 23 x 23).
    hx=$((gx + 286 + 11))
    hy=$((gy + 84 + 11))
    xdotool mousemove $((gx + 200)) $((gy + 100))
    sleep 0.3
    xdotool mousemove "$hx" "$hy"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((hx + 15 * i)) $((hy + 10 * i))
        sleep 0.05
    done
    sleep 0.3
    xdotool mouseup 1
    check "the saved position follows the drag while the refresh waits" \
        wait_for 5 posicao_salva 450 300
    echo "saved position: $(chave PosX), $(chave PosY)"
    check "the refresh is still waiting" espera_no_proxy
    xdotool mousemove 5 5
    arrastado() { "$ajuda" ponteiro "$shot" $((gx + 150 + 118 + 74)) $((gy + 100 + 36 + 76)); }
    check "the dial is drawn at its new place" foto vendas-arrastado arrastado

    check "the program ends within 5 s of the close button" fecha_gadget $((gx + 150)) $((gy + 100))
    check "IniWindows=0 saved" test "$(chave IniWindows)" = 0
    check "autostart entry removed" test ! -e "$XDG_CONFIG_HOME/autostart/Nuvoro.desktop"
    kill -CONT -- "-$proxy_pid"
    ;;

*)
    echo "usage: vendas.sh tela|numeros|arrasto <program dir> <helper> <artefact dir>" >&2
    exit 2
    ;;
esac
exit $fail
