#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
set -euo pipefail
PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-image-formats-plugins libgl-dev
  libsqlcipher-dev libssl-dev libsimpleini-dev libboost-dev
  libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils
  xvfb openbox xdotool x11-utils libfaketime imagemagick
  # The keys' language order; Chinese, Japanese and Korean glyphs (DejaVu has
  # Greek and Cyrillic; fonts-noto-core would displace it as the default sans).
  libicu-dev fonts-noto-cjk
  # Sounds: the media player's GStreamer plug-ins, a sound server for the
  # end-to-end tests (a null sink recorded from its monitor).
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
  pulseaudio pulseaudio-utils
  # The offscreen tests once more in German (a decimal comma); checking the
  # installed desktop entry.
  locales desktop-file-utils
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# The German locale the tests run under once more.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
