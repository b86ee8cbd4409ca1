#!/usr/bin/env bash
# Builds and runs the grid benchmark over a mix of pictures made with
# ImageMagick: icons, banner-sized pictures and photos, as browsers cache them.
# Usage: bench/file_grid/run.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -C "$build" -j2 bench_file_grid
pics=$(mktemp -d)
trap 'rm -rf "$pics"' EXIT
# Half small (icons, buttons), a quarter mid-sized, a quarter photos.
for n in 1 2 3 4; do
  convert -size 32x32 -seed $n plasma:fractal "$pics/icon$n.png"
  convert -size 64x64 -seed $n plasma:fractal "$pics/button$n.png"
done
for n in 1 2; do
  convert -size 300x250 -seed $n plasma:fractal "$pics/banner$n.jpg"
  convert -size 120x90 -seed $n plasma:fractal "$pics/thumb$n.jpg"
done
for n in 1 2 3 4; do convert -size 1024x768 -seed $n plasma:fractal -quality 85 "$pics/photo$n.jpg"; done
QT_QPA_PLATFORM=offscreen "$build/bin/bench_file_grid" "$pics"
