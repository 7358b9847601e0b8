#!/usr/bin/env bash
# Builds the Debian package from this build folder and checks it as a user and the
# distribution's tools would: its files, its dependencies, the launcher, the AppStream
# metadata, the manual pages, lintian, the programs it installs, and that apt accepts it.
#   check.sh <source folder> <build folder> <work folder>
set -uo pipefail
src=$1
build=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

falhas=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok   - $what"
    else
        echo "FAIL - $what"
        falhas=$((falhas + 1))
    fi
}

deb=$("$src/scripts/package" --no-build "$build" "$work/dist") || { echo "FAIL - scripts/package"; exit 1; }
echo "package: $deb"
versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
check "named after the project's version" test "$(basename "$deb")" = "vortena_${versao}_$(dpkg --print-architecture).deb"
check "version in the control file" test "$(dpkg-deb -f "$deb" Version)" = "$versao"

dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' >"$work/contents"
tem() { grep -qE "$1" "$work/contents"; }
for f in ./usr/bin/vortena ./usr/bin/vortena-report; do
    check "$f, executable, owned by root" tem "^-rwxr-xr-x root/root $f\$"
done
for f in ./usr/share/applications/br.vortena.Vortena.desktop \
    ./usr/share/icons/hicolor/scalable/apps/vortena.svg \
    ./usr/share/metainfo/br.vortena.Vortena.metainfo.xml \
    ./usr/share/man/man1/vortena.1.gz ./usr/share/man/man1/vortena-report.1.gz \
    ./usr/share/doc/vortena/copyright ./usr/share/doc/vortena/changelog.gz; do
    check "$f" tem "^-rw-r--r-- root/root $f\$"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libfbclient2 libqt6core6 libqt6widgets6 libqt6svg6 libx11-6 libxext6; do
    check "depends on $lib" grep -qE "(^|, )$lib( |,|$)" <<<"$depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
check "binaries stripped" sh -c "! readelf -S '$root/usr/bin/vortena' | grep -q '\.debug_info'"
check "the launcher validates" desktop-file-validate "$root/usr/share/applications/br.vortena.Vortena.desktop"
check "the launcher starts the program on the PATH" \
    grep -qx 'Exec=vortena' "$root/usr/share/applications/br.vortena.Vortena.desktop"
check "the launcher's icon is the installed one" \
    grep -qx 'Icon=vortena' "$root/usr/share/applications/br.vortena.Vortena.desktop"
check "the AppStream metadata validates" appstreamcli validate-tree --no-net "$root"
check "the AppStream release is the version" \
    grep -q "<release version=\"$versao\"" "$root/usr/share/metainfo/br.vortena.Vortena.metainfo.xml"
check "the icon is an SVG" grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/vortena.svg"
for p in vortena vortena-report; do
    check "$p --version" test "$("$root/usr/bin/$p" --version)" = "$p $versao"
    check "$p's manual page renders without warnings" sh -c \
        "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l '$root/usr/share/man/man1/$p.1.gz' 2>&1 >/dev/null | (! grep .)"
    check "$p's manual page carries the version" sh -c \
        "zcat '$root/usr/share/man/man1/$p.1.gz' | grep -q 'vortena $versao'"
done

# lintian: no error (warnings and notes are listed for reading).
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
cat "$work/lintian.txt"
check "lintian reports no error" sh -c "! grep -q '^E:' '$work/lintian.txt'"

# apt resolves its dependencies from the installed system and would install it.
check "apt would install it" sh -c "apt-get install -s '$deb' >'$work/apt.txt' 2>&1 && grep -q '^Inst vortena ' '$work/apt.txt'"

[ "$falhas" -eq 0 ] || { echo "$falhas check(s) failed"; exit 1; }
