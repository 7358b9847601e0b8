# Debian packages the build, the tests, the demo and the benchmarks need.
VORTENA_PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server firebird3.0-utils
    libx11-dev libxext-dev
    xvfb xauth openbox xcompmgr trayer xdotool imagemagick x11-utils socat jq
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-wine x11-xserver-utils
    dpkg-dev lintian desktop-file-utils appstream man-db
    weston xwayland qt6-wayland
    dbus-daemon
    valgrind
)

# Installs what is missing, quietly; does nothing when everything is there.
install_packages() {
    local missing=()
    local p
    for p in "${VORTENA_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq >/dev/null &&
        $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
