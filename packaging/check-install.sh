#!/bin/sh
# Installs the build into a temporary DESTDIR with the prefix /usr, as the
# Debian package does, and checks the list of installed files against what
# the package should hold: nothing missing and nothing more. The installed
# programs must then run from there.
# Usage: check-install.sh BUILD_DIR SOURCE_DIR LIBDIR DESKTOP_FILE_VALIDATE
set -eu
build=$1
source=$2
libdir=$3
validate=$4

root=$(mktemp -d "${TMPDIR:-/tmp}/zrv-install-XXXXXX")
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root.log" 2>&1 || {
    cat "$root.log" >&2
    rm -f "$root.log"
    echo "FAIL: cmake --install failed" >&2
    exit 1
}
rm -f "$root.log"

expected="$root.expected"
actual="$root.actual"
trap 'rm -rf "$root" "$expected" "$actual"' EXIT
{
    echo /usr/bin/zorvane
    echo /usr/bin/zorvane-tool
    echo "/usr/$libdir/zorvane/libRussi.so"
    echo "/usr/$libdir/zorvane/libzrvcalendar.so"
    echo "/usr/$libdir/zorvane/libzrvsound.so"
    echo "/usr/$libdir/zorvane/libzrvsync.so"
    echo "/usr/$libdir/zorvane/libzrvtiff.so"
    echo "/usr/$libdir/zorvane/plugins/zrvchime.so"
    echo /usr/include/zorvane/zorvane-plugin.h
    echo /usr/share/applications/zorvane.desktop
    echo /usr/share/dbus-1/interfaces/org.zorvane.Zorvane1.xml
    for size in 16 22 32 48 64 128 256; do
        echo "/usr/share/icons/hicolor/${size}x${size}/apps/zorvane.png"
    done
    echo /usr/share/icons/hicolor/scalable/apps/zorvane.svg
    echo /usr/share/man/man1/zorvane.1
    echo /usr/share/man/man1/zorvane-tool.1
    echo /usr/share/metainfo/org.zorvane.Zorvane.metainfo.xml
    echo /usr/share/mime/packages/zorvane.xml
    echo /usr/share/zorvane/skin.xml
    # Every shipped skin, notifier and sticker skin of the tree.
    (cd "$source/res" && find Skins Notifiers Stickers -type f) | sed 's|^|/usr/share/zorvane/|'
} | LC_ALL=C sort >"$expected"
(cd "$root" && find . ! -type d) | sed 's|^\.||' | LC_ALL=C sort >"$actual"

status=0
if ! diff -u "$expected" "$actual" >&2; then
    echo "FAIL: the installed files differ from the list (- missing, + more)" >&2
    status=1
fi

for program in zorvane zorvane-tool; do
    [ -x "$root/usr/bin/$program" ] || {
        echo "FAIL: /usr/bin/$program is not executable" >&2
        status=1
    }
done
# The installed programs run without the build folder.
version=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/zorvane" --version) || status=1
case "$version" in
    "Zorvane "[0-9]*) ;;
    *)
        echo "FAIL: the installed zorvane --version printed '$version'" >&2
        status=1
        ;;
esac
"$root/usr/bin/zorvane-tool" --help >/dev/null || {
    echo "FAIL: the installed zorvane-tool --help failed" >&2
    status=1
}
"$validate" "$root/usr/share/applications/zorvane.desktop" || status=1

exit $status
