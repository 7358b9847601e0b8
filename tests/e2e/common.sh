# Shared by the end-to-end scripts: a check that reports and remembers failures, a wait for a
# condition, colours of a screenshot, and the private desktop (xsession_start/xsession_stop).
# Source it; the script ends with `exit $fail`.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xsession.sh"

fail=0

# A home of its own for one run of the real program, in a new temporary folder ($work): the
# Wine prefix holding the shared file's folder ($config is the file), the configuration,
# runtime and database lock folders, and Brazilian regional settings whatever the machine's.
e2e_home() {
    work=$(mktemp -d)
    export WINEPREFIX=$work/wine XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
    export FIREBIRD_LOCK=$work/fblock
    mkdir -p "$WINEPREFIX/drive_c/TempBrenk" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$FIREBIRD_LOCK"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM LC_ALL LC_NUMERIC LC_TIME LANGUAGE WAYLAND_DISPLAY
    export LANG=pt_BR.UTF-8
    config=$WINEPREFIX/drive_c/TempBrenk/ConfigGadGet.Ini
}

# Ends the programs whose PIDs are in the array `pids` and the private desktop, and removes
# $work. For `trap e2e_cleanup EXIT`.
e2e_cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    xsession_stop
    wait 2>/dev/null
    rm -rf "$work"
}

# The value of a key of the shared file ($config).
chave() { grep -a "^$1=" "$config" | head -1 | cut -d= -f2- | tr -d '\r'; }

# Starts vortena from $bin (its PID in gadget_pid and pids) and waits for its first refresh,
# which writes the labels to $rotulos; false, with the program's output, when none came.
gadget_pid=
inicia_gadget() {
    rm -f "$rotulos"
    VORTENA_DUMP_LABELS=$rotulos "$bin/vortena" >"$work/vortena.log" 2>&1 &
    gadget_pid=$!
    pids+=($gadget_pid)
    if ! wait_for 30 test -s "$rotulos"; then
        echo "---- vortena's output:"
        cat "$work/vortena.log"
        return 1
    fi
}
check() { # description, command...
    local what=$1
    shift
    if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; fail=1; fi
}
wait_for() { # seconds, command...
    local n=$(($1 * 10))
    shift
    while ((n-- > 0)); do "$@" && return 0; sleep 0.1; done
    return 1
}

# The desktop's own colour where no window is: xcompmgr paints the root grey itself; without
# it the root shows the colour paint_root gives it.
root_colour() { # mode -> rrggbb
    if [ "$1" = comp ]; then echo 808080; else echo 3a6ea5; fi
}
# Paints the root and waits until the screen shows it (its bottom-right pixel, where no window
# goes): a desktop still settling (the window manager finishing its start) can show the
# server's black root for a moment after the first paint.
paint_root() {
    local n=50 c
    while ((n-- > 0)); do
        xsetroot -solid '#3a6ea5'
        c=$(import -window root -crop 1x1+$(($(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1] }') - 1))+0 \
            -depth 8 -format '%[hex:p{0,0}]' info: 2>/dev/null)
        [ "${c:0:6}" = 3A6EA5 ] && return 0
        sleep 0.1
    done
    echo "  the root does not take its colour (#3a6ea5)" >&2
    return 1
}

# Colours of the screenshot named by $shot. Every reader fails, and says why, when the picture
# is missing or unreadable or the point lies outside it: a check never passes on no picture.
pixel() { # x y -> rrggbb
    local out w h v
    if [ ! -s "${shot:-}" ]; then
        echo "  no screenshot at '${shot:-}'" >&2
        return 1
    fi
    if ! out=$(convert "$shot" -format "%w %h %[hex:p{$1,$2}]" info: 2>&1); then
        echo "  cannot read '$shot': $out" >&2
        return 1
    fi
    read -r w h v <<<"$out"
    if ! [[ $w =~ ^[0-9]+$ && $h =~ ^[0-9]+$ && ${v:-} =~ ^[0-9A-Fa-f]{6} ]]; then
        echo "  cannot read '$shot': $out" >&2
        return 1
    fi
    if (($1 < 0 || $2 < 0 || $1 >= w || $2 >= h)); then
        echo "  ($1,$2) lies outside the ${w}x$h screenshot" >&2
        return 1
    fi
    echo "${v:0:6}"
}
near() { # x y rrggbb tolerance: the pixel is this colour, each channel within the tolerance
    local got want=$3 tol=$4 i a b d
    got=$(pixel "$1" "$2") || return 1
    for i in 0 2 4; do
        a=$((16#${got:$i:2})) b=$((16#${want:$i:2}))
        d=$((a > b ? a - b : b - a))
        ((d <= tol)) || { echo "  ($1,$2) is #$got, expected #$want" >&2; return 1; }
    done
}
# Pixels of a colour (within 12 %) in a box of the screen: at least one (x y w h rrggbb).
some() {
    local n
    pixel "$1" "$2" >/dev/null && pixel $(($1 + $3 - 1)) $(($2 + $4 - 1)) >/dev/null || return 1
    n=$(convert "$shot" -crop "$3x$4+$1+$2" +repage -fuzz 12% -fill white -opaque "#$5" \
        -fill black +opaque white -format '%[fx:round(mean*w*h)]' info: 2>&1)
    [[ $n =~ ^[0-9]+$ ]] || { echo "  cannot read '$shot': $n" >&2; return 1; }
    ((n > 0)) || { echo "  no #$5 in the ${3}x$4 box at ($1,$2)" >&2; return 1; }
}
# Photographs the whole screen into $shot until the command holds (polling for a first paint
# instead of sleeping); false, with the command's own complaint, when it never does.
shoot_until() { # seconds, command...
    local n=$(($1 * 5))
    shift
    while ((n-- > 0)); do
        import -window root "$shot" 2>/dev/null && "$@" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    import -window root "$shot" 2>/dev/null
    "$@"
}
