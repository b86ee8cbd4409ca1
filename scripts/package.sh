#!/usr/bin/env bash
# Builds the Debian package of Vorlix into build/package/ and installs it
# (apt-get brings the libraries it depends on). Run as root on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
rm -rf build/package
cpack -G DEB --config build/CPackConfig.cmake -B build/package
chmod 755 build/package
apt-get install -y ./build/package/vorlix_*.deb
