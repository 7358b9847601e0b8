# Shared by the end-to-end scripts: a check that reports and remembers failures, a wait for a
# condition, colours of a screenshot, and the private desktop (xsession_start/xsession_stop).
# Source it; the script ends with `exit $fail`.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xsession.sh"

fail=0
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

# Colours of the screenshot named by $shot.
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6; }
near() { # x y rrggbb tolerance
    local got want=$3 tol=$4
    got=$(pixel "$1" "$2")
    local i
    for i in 0 2 4; do
        local a=$((16#${got:$i:2})) b=$((16#${want:$i:2}))
        local d=$((a > b ? a - b : b - a))
        ((d <= tol)) || { echo "  ($1,$2) is #$got, expected #$want" >&2; return 1; }
    done
}
far() { ! near "$@" 2>/dev/null; }
# Pixels of a colour in a box of the screen (x y w h rrggbb).
some() {
    local n
    n=$(convert "$shot" -crop "$3x$4+$1+$2" +repage -fuzz 12% -fill white -opaque "#$5" \
        -fill black +opaque white -format '%[fx:mean*w*h]' info:)
    [ "${n%.*}" -gt 0 ]
}
