#!/usr/bin/env bash
# Thumbnail benchmark: makes a set of photo-like pictures (JPEG and PNG, several
# megapixels) in a temporary folder, builds bench_thumbnails and runs it.
#
#   bench/thumbnails/run.sh [BUILD_DIR]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}

command -v convert >/dev/null || { echo "needs ImageMagick: bash scripts/install-bench-deps.sh" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Plasma gives smooth colour areas, the noise the fine grain of a photo.
echo "making pictures in $work ..."
for i in $(seq 1 10); do
  convert -seed "$i" -size 4000x3000 plasma:fractal -blur 0x2 -attenuate 0.4 +noise Gaussian \
    -quality 90 "$work/photo_$i.jpg"
done
for i in $(seq 1 10); do
  convert -seed "$((i + 100))" -size 2000x1500 plasma:fractal -blur 0x2 -attenuate 0.3 +noise Gaussian \
    -depth 8 "$work/photo_$i.png"
done
du -sh "$work"

cmake -S . -B "$build" -G Ninja >/dev/null
ninja -C "$build" -j2 bench_thumbnails
"$build/bin/bench_thumbnails" "$work"
