# Firebird 3 loopback server for the tests: prepared and started by the project's scripts,
# stopped by its PID. Source this file; it defines fb_prepare, fb_start and fb_stop.
#
# Settings (environment):
#   VORTENA_FB_PASSWORD  SYSDBA password of the loopback server (default: vortena-ci)
#   VORTENA_FB_PORT      TCP port (default: 3050)

: "${VORTENA_FB_PASSWORD:=vortena-ci}"
: "${VORTENA_FB_PORT:=3050}"
FB_CONF=/etc/firebird/3.0/firebird.conf
FB_SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
FB_SERVER_PID=

fb_port_open() {
    (exec 3<>"/dev/tcp/127.0.0.1/$VORTENA_FB_PORT") 2>/dev/null
}

# Sets the SYSDBA password and the bind address. Runs while no server is up.
fb_prepare() {
    if fb_port_open; then
        echo "firebird: port $VORTENA_FB_PORT on 127.0.0.1 is already in use" >&2
        return 1
    fi
    local conf_line="RemoteBindAddress = 127.0.0.1"
    if grep -qE '^[[:space:]]*RemoteBindAddress' "$FB_CONF"; then
        sed -i -E "s/^[[:space:]]*RemoteBindAddress.*/$conf_line/" "$FB_CONF"
    else
        printf '\n%s\n' "$conf_line" >>"$FB_CONF"
    fi
    if grep -qE '^[[:space:]]*RemoteServicePort' "$FB_CONF"; then
        sed -i -E "s/^[[:space:]]*RemoteServicePort.*/RemoteServicePort = $VORTENA_FB_PORT/" "$FB_CONF"
    else
        printf 'RemoteServicePort = %s\n' "$VORTENA_FB_PORT" >>"$FB_CONF"
    fi
    # The security database is opened embedded here; keep its lock files apart from the
    # server's, which runs as the firebird user.
    local lockdir
    lockdir=$(mktemp -d)
    local pw=${VORTENA_FB_PASSWORD//\'/\'\'}
    printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$pw" |
        FIREBIRD_LOCK=$lockdir isql-fb -q -user SYSDBA "$FB_SECURITY_DB" >/dev/null
    local rc=$?
    rm -rf "$lockdir"
    chown firebird:firebird "$FB_SECURITY_DB"
    return $rc
}

# Starts the server on 127.0.0.1 in the background and waits for its port.
fb_start() {
    setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird &
    FB_SERVER_PID=$!
    local i
    for i in $(seq 1 100); do
        if fb_port_open; then
            export VORTENA_FB_HOST=127.0.0.1
            export VORTENA_FB_PORT VORTENA_FB_PASSWORD
            return 0
        fi
        if ! kill -0 "$FB_SERVER_PID" 2>/dev/null; then
            echo "firebird: the server ended at start" >&2
            FB_SERVER_PID=
            return 1
        fi
        sleep 0.1
    done
    echo "firebird: the server did not open port $VORTENA_FB_PORT" >&2
    fb_stop
    return 1
}

# Stops the server that fb_start started (TERM, then KILL after 5 s).
fb_stop() {
    [ -n "$FB_SERVER_PID" ] || return 0
    kill -TERM "$FB_SERVER_PID" 2>/dev/null || true
    local i
    for i in $(seq 1 50); do
        kill -0 "$FB_SERVER_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$FB_SERVER_PID" 2>/dev/null || true
    wait "$FB_SERVER_PID" 2>/dev/null || true
    FB_SERVER_PID=
}
