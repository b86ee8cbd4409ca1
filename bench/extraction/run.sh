#!/usr/bin/env bash
# Extraction throughput over a fixture cache: 200 pictures and 40 short
# videos, beside what a user would otherwise run: ImageMagick's
# `convert -thumbnail` per picture, `ffprobe` plus an `ffmpeg` frame grab per video.
# Usage: bench/extraction/run.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -C "$build" -j2 bench_extraction sondrix codrix
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/images" "$work/videos" "$work/out"
for n in $(seq 1 50); do
  convert -size 32x32 -seed $n plasma:fractal "$work/images/icon$n.png"
  convert -size 120x90 -seed $n plasma:fractal "$work/images/thumb$n.jpg"
  convert -size 300x250 -seed $n plasma:fractal "$work/images/banner$n.jpg"
  convert -size 1024x768 -seed $n plasma:fractal -quality 85 "$work/images/photo$n.jpg"
done
media=$root/tests/fixtures
for n in $(seq 1 10); do
  for f in media/clip.mp4 media/clip.flv media/clip.webm filelist/black_start.flv; do
    cp "$media/$f" "$work/videos/$n-$(basename "$f")"
  done
done

"$build/bin/bench_extraction" "$build/bin" "$work/images" "$work/videos"

t0=$(date +%s.%N)
for f in "$work"/images/*; do convert "$f" -thumbnail 160x120 "$work/out/t.png"; done
t1=$(date +%s.%N)
for f in "$work"/videos/*; do
  ffprobe -v quiet -show_format -show_streams -of xml "$f" > "$work/out/p.xml"
  ffmpeg -v quiet -y -ss 0.1 -i "$f" -frames:v 1 -f image2 "$work/out/f.jpg"
done
t2=$(date +%s.%N)
python3 -c "import sys; a,b,c=map(float,sys.argv[1:]); print('convert -thumbnail: 200 pictures, %.2f s, %.1f per second' % (b-a, 200/(b-a))); print('ffprobe + ffmpeg: 40 videos, %.2f s, %.1f per second' % (c-b, 40/(c-b)))" "$t0" "$t1" "$t2"
