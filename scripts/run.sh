#!/usr/bin/env bash
# Installs what is missing, builds Vorlix and starts it (arguments are passed on).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec build/bin/vorlix "$@"
