#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Vorlix need.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-image-formats-plugins
  libgl-dev libxkbcommon-dev libx11-dev libx11-xcb-dev libxtst-dev
  libjpeg62-turbo-dev libpng-dev libdeflate-dev zlib1g-dev libgif-dev libwebp-dev libavif-dev liblzma-dev
  libpugixml-dev libcurl4-openssl-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libmpv-dev
  libgtest-dev libgmock-dev
  xvfb xauth imagemagick ffmpeg file
  python3 openssl
  dpkg-dev desktop-file-utils appstream man-db bash-completion
  locales
)

bash "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
