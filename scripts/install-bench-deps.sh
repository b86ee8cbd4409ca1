#!/usr/bin/env bash
# Installs the Debian packages that only the benchmarks and the remaking of the
# browser-cache fixtures need (real browsers that fill a cache headlessly).
# Safe to run again: only missing packages are fetched.
set -euo pipefail

PACKAGES=(
  chromium firefox-esr
  ffmpeg imagemagick
  hyperfine librsvg2-bin
  ffmpegthumbnailer
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
