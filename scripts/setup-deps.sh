#!/bin/sh
# Installs the Debian packages the build and the tests need, and nothing when all are present.
set -eu

PACKAGES="
  cmake ninja-build g++ lld make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6core6 libqt6dbus6
  libpugixml-dev libical-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  dbus-daemon dbus-bin
  audacious
  espeak-ng libespeak-ng-dev
  fonts-symbola fonts-dejavu-core
  xdg-utils shared-mime-info desktop-file-utils
  at-spi2-core python3-pyatspi
  libjpeg62-turbo-dev libpng-dev libtiff-dev zlib1g-dev
  imagemagick xvfb xdotool x11-utils libxcb1-dev openbox
  libglib2.0-bin gsettings-desktop-schemas xfconf libxfconf-0-3
  qt6-multimedia-dev libqt6multimedia6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  pulseaudio python3-dbusmock
  qtkeychain-qt6-dev libsecret-1-0 gnome-keyring libsecret-tools
  sway swaybg grim xwayland
  appstream libxml2-utils man-db
  tzdata
  radicale xandikos apache2-utils python3-caldav python3-aiohttp
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
else
  SUDO="sudo"
fi

echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
