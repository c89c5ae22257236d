#!/bin/sh
# Installs the Debian packages Tamrel builds and tests with, when any is missing.
set -e
PACKAGES="cmake g++ make pkg-config qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-serialport-dev
 qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev
 libx11-dev libxcb1-dev libxtst-dev libsodium-dev libcurl4-openssl-dev libpcsclite-dev libxlsxwriter-dev
 libminizip-dev zlib1g-dev libpq-dev libsqlite3-dev libxml2-dev libxslt1-dev fonts-noto-cjk qt6-translations-l10n ccache clang lld ninja-build"
if [ "$1" = "--with-postgresql" ]; then
  # Test and development tools: the throwaway database cluster, the printouts'
  # text, a virtual screen with a window manager to drive and photograph the
  # program on, the network namespaces and links of the network-cut tests.
  PACKAGES="$PACKAGES postgresql socat poppler-utils xvfb openbox xdotool imagemagick x11-apps
 python3-aiosmtpd openssl iproute2"
fi
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
