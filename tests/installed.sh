#!/usr/bin/env bash
# installed.sh install|deb BUILD_DIR
#   Installs the build into a throwaway root, by `cmake --install` or from the .deb CPack makes,
#   checks the installed files, validates the menu entries and metainfo, and starts both
#   programs offscreen from the installed files. Run it inside tools/isolated: Quillon searches
#   the network for devices as it starts.
set -euo pipefail
mode=$1
build=$2
root=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

case $mode in
install)
    cmake --install "$build" --prefix "$root/usr" >/dev/null ;;
deb)
    (cd "$build" && cpack -G DEB -B "$root/cpack" >/dev/null)
    deb=$(ls "$root"/cpack/*.deb)
    dpkg-deb --info "$deb" >"$root/info"
    for field in 'Maintainer: .*@' 'Description: .' 'Depends: .*libqt5widgets5' \
                 'Depends: .*libqt5network5' 'Depends: .*fonts-wqy-zenhei' \
                 'Depends: .*libpcap0.8'; do
        grep -q "^ $field" "$root/info" || fail "package field $field"
    done
    # Debian's own checker: any error fails, warnings are printed.
    allow_root=()
    [[ $(id -u) == 0 ]] && allow_root=(--allow-root)
    lintian "${allow_root[@]}" --fail-on error "$deb" >&2 || fail "lintian"
    dpkg-deb -x "$deb" "$root" ;;
*)
    fail "unknown mode $mode" ;;
esac
usr=$root/usr

for file in bin/quillon bin/orvaneconfig bin/quillon-desktop bin/quillon-cli bin/orvaneconfig-cli \
            share/man/man1/quillon.1.gz share/man/man1/quillon-desktop.1.gz \
            share/man/man1/orvaneconfig.1.gz share/man/man1/quillon-cli.1.gz \
            share/man/man1/orvaneconfig-cli.1.gz share/orvane/en.lan \
            share/orvane/orvaneconfig_en.lan \
            share/applications/com.orvane.Quillon.desktop \
            share/applications/com.orvane.OrvaneConfig.desktop \
            share/metainfo/com.orvane.Quillon.metainfo.xml \
            share/metainfo/com.orvane.OrvaneConfig.metainfo.xml; do
    [[ -f $usr/$file ]] || fail "missing $file"
done
for app in com.orvane.Quillon com.orvane.OrvaneConfig; do
    for size in 16 24 32 48 64 128 256; do
        icon=$usr/share/icons/hicolor/${size}x${size}/apps/$app.png
        [[ $(file -b "$icon") == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] \
            || fail "icon $icon"
    done
done

# The dissector lies where Wireshark looks for Lua plugins, and tshark takes it.
plugins=$(tshark -G folders 2>/dev/null | sed -n 's/^Global Lua Plugins:[[:space:]]*//p')
[[ -f $root$plugins/orvane.lua ]] || fail "dissector not in $plugins"
HOME=$root tshark -G protocols -X "lua_script:$root$plugins/orvane.lua" 2>/dev/null \
    | grep -q $'^Orvane device protocol\tORVANE\torvane$' || fail "tshark does not take the dissector"

# The command-line programs run from there without a display, and their pages read.
for program in quillon-cli orvaneconfig-cli; do
    env -u QT_QPA_PLATFORM -u DISPLAY "$usr/bin/$program" --help | grep -q "^Usage: $program" \
        || fail "$program --help"
    zcat "$usr/share/man/man1/$program.1.gz" | grep -q "^.SH EXIT STATUS" || fail "$program page"
done

desktop-file-validate "$usr"/share/applications/*.desktop
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml >/dev/null \
    || appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml >&2

# Quillon as the menu starts it, for a user who chose English: the settings stay in the
# home folder, and the font written from the catalogue's list shows the catalogue was found.
export HOME=$root/home QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME/.orvane"
printf '[config]\nlang=en\n' >"$HOME/.orvane/orvane.ini"
exec_line=$(sed -n 's/^Exec=//p' "$usr/share/applications/com.orvane.Quillon.desktop")
(cd "$HOME" && PATH=$usr/bin:$PATH exec $exec_line) &
pids+=($!)
for _ in $(seq 300); do
    grep -q '^font\\name=' "$HOME/.orvane/orvane.ini" && break
    kill -0 "${pids[0]}" 2>/dev/null || fail "quillon ended"
    sleep 0.1
done
grep -q '^font\\name=DejaVu Sans$' "$HOME/.orvane/orvane.ini" || fail "catalogue not found"
[[ $(readlink -f "$HOME/.orvane/en.lan") == $(readlink -f "$usr/share/orvane/en.lan") ]] \
    || fail "catalogue link"

"$usr/bin/orvaneconfig" &
pids+=($!)
sleep 2
kill -0 "${pids[0]}" && kill -0 "${pids[1]}" || fail "a program ended"
echo "installed from $mode: files, menu entries, metainfo and both programs fine"
