#!/bin/sh
# Checks that the desktop metadata is well-formed and that its files agree:
# the document type, the desktop entry, the icon and the metainfo name the
# same things, and the release notes name the version being built.
# Usage: check-metadata.sh PACKAGING_DIR VERSION XMLLINT
set -eu
dir=$1
version=$2
xmllint=$3
status=0

fail() {
    echo "FAIL: $*" >&2
    status=1
}

# The first value an XPath expression gives, or nothing.
xpath() {
    "$xmllint" --xpath "$2" "$1" 2>/dev/null || true
}

mime="$dir/zorvane.xml"
"$xmllint" --noout "$mime" || fail "zorvane.xml is not well-formed"
# The schema of shared-mime-info, where the system has one.
for schema in /usr/share/xml/shared-mime-info/shared-mime-info.xsd \
    /usr/share/shared-mime-info/shared-mime-info.xsd; do
    if [ -f "$schema" ]; then
        "$xmllint" --noout --schema "$schema" "$mime" || fail "zorvane.xml does not follow $schema"
    fi
done
type=$(xpath "$mime" "string(/*[local-name()='mime-info']/*[local-name()='mime-type']/@type)")
[ "$type" = "application/x-zorvane-document" ] || fail "zorvane.xml declares type '$type'"
glob=$(xpath "$mime" "string(//*[local-name()='mime-type']/*[local-name()='glob']/@pattern)")
[ "$glob" = "*.alr" ] || fail "zorvane.xml matches '$glob', not *.alr"

desktop="$dir/zorvane.desktop"
grep -qx "MimeType=$type;" "$desktop" || fail "zorvane.desktop does not open $type"
grep -qx "Exec=zorvane %f" "$desktop" || fail "zorvane.desktop does not start zorvane with the file"
grep -qx "Icon=zorvane" "$desktop" || fail "zorvane.desktop does not name the zorvane icon"
for lang in ru uk; do
    for key in Name GenericName Comment Keywords; do
        grep -q "^$key\[$lang\]=." "$desktop" || fail "zorvane.desktop has no ${key}[${lang}]"
    done
done

svg="$dir/icons/hicolor/scalable/apps/zorvane.svg"
"$xmllint" --noout "$svg" || fail "zorvane.svg is not well-formed"
for size in 16 22 32 48 64 128 256; do
    png="$dir/icons/hicolor/${size}x${size}/apps/zorvane.png"
    # The width and height of the PNG header, bytes 17 to 24.
    dims=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | tr -s ' ' | sed 's/^ //')
    side="0 0 $((size / 256)) $((size % 256))"
    [ "$dims" = "$side $side" ] || fail "$png is not ${size}x${size} ($dims)"
done

meta="$dir/org.zorvane.Zorvane.metainfo.xml"
launchable=$(xpath "$meta" "string(/component/launchable[@type='desktop-id'])")
[ "$launchable" = "zorvane.desktop" ] || fail "the metainfo launches '$launchable'"
mediatype=$(xpath "$meta" "string(/component/provides/mediatype)")
[ "$mediatype" = "$type" ] || fail "the metainfo provides '$mediatype', not $type"
for binary in zorvane zorvane-tool; do
    [ -n "$(xpath "$meta" "/component/provides/binary[text()='$binary']")" ] ||
        fail "the metainfo does not provide $binary"
done
release=$(xpath "$meta" "string(/component/releases/release[1]/@version)")
[ "$release" = "$version" ] || fail "the newest release of the metainfo is '$release', the program $version"
[ -n "$(xpath "$meta" "/component/releases/release[1]/description")" ] ||
    fail "the newest release of the metainfo has no notes"
shots=$(xpath "$meta" "count(/component/screenshots/screenshot/image)")
[ "$shots" -ge 1 ] 2>/dev/null || fail "the metainfo shows no screenshots"

# The screenshots are the guide's pictures, which the tree keeps in
# docs/images: each must be one of them.
i=1
while [ "$i" -le "$shots" ] 2>/dev/null; do
    url=$(xpath "$meta" "string((/component/screenshots/screenshot/image)[$i])")
    case "$url" in
        https://*/docs/images/*.png) ;;
        *) fail "screenshot $i is not a picture of the guide: $url" ;;
    esac
    [ -f "$dir/../docs/images/${url##*/}" ] || fail "screenshot $i, ${url##*/}, is not in docs/images"
    i=$((i + 1))
done

exit $status
