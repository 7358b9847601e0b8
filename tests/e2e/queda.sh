#!/usr/bin/env bash
# An outage, end to end: the real sales gadget on a private X11 desktop (Xvfb, openbox,
# xcompmgr, trayer), against the loopback server through a relay that the test stops, freezes
# and starts again.
#
#   queda.sh <program dir> <e2e_vendas helper> <artefact dir>
#
# The gadget refreshes every "minute" of AtualizaDados=1, shortened to 4 s for the test
# (VORTENA_MINUTO_MS), and nobody touches it:
#   - an order entered in the database shows within one period and a few seconds;
#   - the relay stopped: one box, the stale mark on the panel, the figures dimmed; the next
#     ticks add no box; each failure goes to standard error with the time and the client's
#     reason, never the password;
#   - the relay back: fresh figures, the box and the mark gone, the recovery logged;
#   - the relay frozen (connections accepted, never answered): the same, once the refresh on
#     the kept connection reaches its 30 s bound; thawed, the same recovery.
# The gadget keeps its connection attached between refreshes: stopping the relay closes it, and
# the refresh that finds it closed attaches anew and fails there, which is what is reported.
# Needs the loopback server: exit 77, skipped, without VORTENA_FB_HOST. Screenshots are kept
# in <artefact dir>. The program runs in pt_BR on a period wholly in the past (March 2001).
set -u
bin=$1
ajuda=$2
artefatos=$3
mkdir -p "$artefatos"

if [ -z "${VORTENA_FB_HOST:-}" ]; then
    echo "skipped: no loopback server (VORTENA_FB_HOST is not set)"
    exit 77
fi
fb_port=${VORTENA_FB_PORT:-3050}
senha=${VORTENA_FB_PASSWORD:-masterkey}

source "$(dirname "$0")/common.sh"
e2e_home
unset QT_MESSAGE_PATTERN QT_LOGGING_RULES
rotulos=$work/rotulos.txt
registro=$work/vortena.log

gadget_pid=
proxy_pid=
para_proxy() {
    if [ -n "$proxy_pid" ]; then
        kill -CONT -- "-$proxy_pid" 2>/dev/null
        kill -- "-$proxy_pid" 2>/dev/null
        wait "$proxy_pid" 2>/dev/null
        proxy_pid=
    fi
}
cleanup() {
    para_proxy
    [ -n "$gadget_pid" ] && kill "$gadget_pid" 2>/dev/null
    xsession_stop
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

xsession_start comp || { echo "FAIL - no desktop"; exit 1; }
paint_root
xdotool mousemove 5 5

# The database, made by the server's own account in a folder open to it.
dbdir=$work/srv
mkdir -p "$dbdir" && chmod 755 "$work" && chmod 777 "$dbdir"
banco=$VORTENA_FB_HOST/$fb_port:$dbdir/erp.fdb
"$ajuda" banco "$banco" || { echo "FAIL - fixture database on the server"; exit 1; }

# The relay, in a process group of its own so that all of it, the listener and the
# connections it serves, stops or freezes at once.
porta_livre() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
porta=$((20000 + RANDOM % 20000))
while ! porta_livre "$porta"; do porta=$((20000 + RANDOM % 20000)); done
porta_aberta() { (exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null; }
inicia_proxy() {
    setsid socat "TCP-LISTEN:$porta,bind=127.0.0.1,fork,reuseaddr" \
        "TCP:$VORTENA_FB_HOST:$fb_port" >/dev/null 2>&1 &
    proxy_pid=$!
    wait_for 10 porta_aberta
}
inicia_proxy || { echo "FAIL - the relay did not start"; exit 1; }

# The gadget at (300, 200), the dial view, 5.000,00 of a target of 10.000,00.
printf '%s\r\n' \
    '[Configuracoes]' 'LocRem=R' "Servidor=127.0.0.1/$porta" 'Protocolo=0' \
    "CaminhoBanco=$dbdir/erp.fdb" 'Usuario=SYSDBA' "Senha=$senha" \
    '[GadGetVendas]' 'Meta=10000' 'Modo=G' 'Transparencia=100' 'Empresa=001' \
    'AtualizaDados=1' 'SempreVisivel=1' 'PosX=300' 'PosY=200' \
    'Devolucoes=1' 'Trocas=1' 'Pedidos=2' 'TipoVenda=0000' 'FiltroData=0' \
    'DataInicial=01/03/2001' 'DataFinal=31/03/2001' 'Periodo=1' \
    'HoraIniExp=08:00' 'HoraFimExp=18:00' >"$config"
gx=300
gy=200

rotulo() { grep "^$1=" "$rotulos" | cut -d= -f2-; }
vendas_sao() { test "$(rotulo lblVendasGauge)" = "$1"; }
VORTENA_MINUTO_MS=4000 VORTENA_DUMP_LABELS=$rotulos "$bin/vortena" >"$registro" 2>&1 &
gadget_pid=$!
check "first refresh" wait_for 30 vendas_sao 5.000,00

# The outage's box: a window titled as the gadget (the tray may hold one more of that name).
caixas() { xdotool search --onlyvisible --name '^Nuvoro$' 2>/dev/null | wc -l; }
sem_caixa=$(caixas)

# Marked stale: the red mark at the panel's top right (257, 8), 16 x 16, and the sales figure
# at (8, 72), 100 wide, dimmed: no black left in its text.
marca() { near $((gx + 260)) $((gy + 16)) ae2020 40; }
sem_marca() { near $((gx + 260)) $((gy + 16)) e2e2e2 8; }
preto_nas_vendas() { some $((gx + 8)) $((gy + 72)) 100 16 000000; }
velho() { marca && ! preto_nas_vendas; }
fresco() { sem_marca && preto_nas_vendas; }
foto() { # name command...: screenshots until the command holds
    shot=$artefatos/$1.png
    shift
    echo "screenshot: $shot"
    shoot_until 10 "$@"
}
falhas_no_registro() { grep -c 'vortena.atualizacao aviso: a atualização falhou' "$registro"; }
recuperacoes_no_registro() { grep -c 'vortena.atualizacao info: a atualização voltou a funcionar' "$registro"; }

check "fresh figures: no mark, black figures" foto queda-antes fresco
check "no box while the database answers" test "$(caixas)" -eq "$sem_caixa"

# An order entered now shows at the next timed refresh, with nobody touching the gadget.
echo "INSERT INTO PEDIDOC (CODEMPRESA, DATAPEDIDO, DATAFATURA, TOTALPEDIDO, FRETE, TIPOFRETE,
    CODOPER, FATURADO, CODTVENDA, TIPOPEDIDO) VALUES ('001', '2001-03-20', '2001-03-20', 1000,
    0, '1', '5102', 'S', '001', '51'); COMMIT;" |
    isql-fb -q -user SYSDBA -password "$senha" "$banco" >/dev/null
check "a new order shows within one period and a few seconds, untouched" \
    wait_for 10 vendas_sao 6.000,00

# --- the relay stopped: connections refused ----------------------------------------------------
para_proxy
check "stopped relay: one box" wait_for 10 sh -c "test \$(xdotool search --onlyvisible --name '^Nuvoro$' | wc -l) -eq $((sem_caixa + 1))"
check "stopped relay: the mark, the figures dimmed" foto queda-sem-conexao velho
check "stopped relay: the figures keep their values" vendas_sao 6.000,00
# A tooltip over the figures says since when and why (its text is checked offscreen; here,
# that it shows, drawn: its pale yellow below the pointer).
xdotool mousemove $((gx + 60)) $((gy + 90))
sleep 0.2
xdotool mousemove $((gx + 61)) $((gy + 91))
check "stale: the figures' tooltip shows" foto queda-dica some $((gx + 340)) $((gy + 95)) 150 30 ffffdc
xdotool mousemove 5 5
n=$(falhas_no_registro)
check "two more ticks fail" wait_for 15 sh -c "test \$(grep -c 'a atualização falhou' '$registro') -ge $((n + 2))"
check "and add no box" test "$(caixas)" -eq $((sem_caixa + 1))
linha='^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} vortena\.atualizacao aviso: a atualização falhou \(Sem conexão\): Unable to complete network request'
check "each failure logged with the time and the client's reason" grep -Eq "$linha" "$registro"
check "the password is never logged" test "$(grep -c -- "$senha" "$registro")" -eq 0

# --- the relay back -----------------------------------------------------------------------------
inicia_proxy || echo "  the relay did not start again"
check "relay back: the box goes" wait_for 10 sh -c "test \$(xdotool search --onlyvisible --name '^Nuvoro$' | wc -l) -eq $sem_caixa"
check "relay back: no mark, black figures" foto queda-de-volta fresco
check "relay back: the recovery logged" test "$(recuperacoes_no_registro)" -eq 1

# --- the relay frozen: the refresh on the kept connection gives up after its bound (30 s) --------
kill -STOP -- "-$proxy_pid"
check "frozen relay: one box" wait_for 60 sh -c "test \$(xdotool search --onlyvisible --name '^Nuvoro$' | wc -l) -eq $((sem_caixa + 1))"
check "frozen relay: the mark" foto queda-congelado velho
kill -CONT -- "-$proxy_pid"
check "thawed: the box goes" wait_for 40 sh -c "test \$(xdotool search --onlyvisible --name '^Nuvoro$' | wc -l) -eq $sem_caixa"
check "thawed: no mark" foto queda-descongelado fresco
check "thawed: the recovery logged" test "$(recuperacoes_no_registro)" -eq 2

if [ $fail -ne 0 ]; then
    echo "---- vortena's output:"
    cat "$registro"
fi
exit $fail
