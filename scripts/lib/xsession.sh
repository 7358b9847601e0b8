# A private X11 desktop for the demo, the benchmarks and the end-to-end tests: Xvfb with a
# window manager (openbox), a compositing manager (xcompmgr) and a tray (trayer). Source this
# file; it defines xsession_start [comp|nocomp] and xsession_stop, and exports DISPLAY.
# Settings: XSESSION_GEOMETRY (default 1280x800x24), XSESSION_TRAY (1: start the tray, the
# default; 0: none), XSESSION_XVFB_ARGS (more arguments for Xvfb, e.g. -br).

XSESSION_PIDS=()

xsession_wait_for() { # seconds, command...
    local n=$(($1 * 10))
    shift
    while ((n-- > 0)); do "$@" && return 0; sleep 0.1; done
    return 1
}

xsession_start() {
    local mode=${1:-comp}
    # Xvfb picks a free display and reports it, so desktops side by side never share one.
    local numero
    numero=$(mktemp)
    # shellcheck disable=SC2086
    Xvfb -displayfd 3 -screen 0 "${XSESSION_GEOMETRY:-1280x800x24}" ${XSESSION_XVFB_ARGS:-} \
        -nolisten tcp -noreset 3>"$numero" >/dev/null 2>&1 &
    XSESSION_PIDS+=($!)
    xsession_wait_for 10 test -s "$numero" || { rm -f "$numero"; echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=:$(head -1 "$numero")
    rm -f "$numero"
    xsession_wait_for 10 xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; return 1; }
    openbox >/dev/null 2>&1 &
    XSESSION_PIDS+=($!)
    xsession_wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' ||
        { echo "no window manager" >&2; return 1; }
    if [ "$mode" = comp ]; then
        xcompmgr >/dev/null 2>&1 &
        XSESSION_PIDS+=($!)
    fi
    if [ "${XSESSION_TRAY:-1}" = 1 ]; then
        trayer --edge bottom --align right --widthtype pixel --width 200 --height 24 \
            >/dev/null 2>&1 &
        XSESSION_PIDS+=($!)
    fi
    sleep 0.5
}

xsession_stop() {
    local p
    for p in "${XSESSION_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${XSESSION_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
    XSESSION_PIDS=()
}
