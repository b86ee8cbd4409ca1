#!/usr/bin/env bash
# Installs the Debian packages that only the benchmarks and the remaking of the
# browser-cache fixtures need (real browsers that fill a cache headlessly).
set -euo pipefail

PACKAGES=(
  chromium firefox-esr
  ffmpeg imagemagick
  hyperfine librsvg2-bin
  mpv
  ffmpegthumbnailer libvips-tools
)

bash "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
