# Shared by the end-to-end scripts: a check that reports and remembers failures, and a wait
# for a condition. Source it; the script ends with `exit $fail`.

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
