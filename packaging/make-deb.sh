#!/bin/sh
# Builds the Debian package from the tree: installs what the package build
# needs when it is missing, builds a copy of the tree (committed and new
# files, nothing ignored) in OUT_DIR, and checks the result with lintian.
# The package ends up as OUT_DIR/zorvane_VERSION_ARCH.deb.
# Usage: make-deb.sh OUT_DIR [JOBS]
set -eu
out=$1
jobs=${2:-$(nproc)}
top=$(cd "$(dirname "$0")/.." && pwd)

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
apt_install() {
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@"
}

# The tools of the package build itself.
missing=""
for p in debhelper dpkg-dev lintian appstream libxml2-utils man-db desktop-file-utils; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
updated=""
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update
    updated=yes
    # shellcheck disable=SC2086
    apt_install $missing
fi

# The package's version is the program's.
version=$(cd "$top" && dpkg-parsechangelog -S Version)
program=$(sed -n 's/^project(Zorvane VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
if [ "$version" != "$program" ]; then
    echo "make-deb: debian/changelog says $version, CMakeLists.txt $program" >&2
    exit 1
fi

# A clean copy of the tree: the package build writes its own files beside
# debian/ and its results into the parent folder.
rm -rf "$out"
mkdir -p "$out"
# Absolute: apt-get build-dep takes a folder only by a path it cannot read as
# PACKAGE/RELEASE.
out=$(cd "$out" && pwd)
stage="$out/zorvane-$version"
mkdir -p "$stage"
# (Files deleted but not yet committed are left out.)
# shellcheck disable=SC2016
(cd "$top" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -xf - -C "$stage"

# Its build dependencies, from debian/control.
if ! (cd "$stage" && dpkg-checkbuilddeps >/dev/null 2>&1); then
    [ -n "$updated" ] || $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends "$stage"
fi

# No tests while the package is built; `make test` runs them in the tree.
(cd "$stage" &&
    DEB_BUILD_OPTIONS="nocheck parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage -b -us -uc)

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
changes="$out/zorvane_${version}_${arch}.changes"
echo "Checking $changes with lintian"
lintian --fail-on error --info "$changes"
echo "Built $out/zorvane_${version}_${arch}.deb"
