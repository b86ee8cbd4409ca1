#!/usr/bin/env bash
# The window at many pictures: 10 000 and 20 000 pictures (a mix of icons,
# buttons, banners, pictures with transparency and photos, as browsers cache
# them) listed with thumbnails in the window, against the same scan and
# extraction with the same thread and no window. Prints both times and their
# ratio (goal: at most 1.3), the UI thread's share of the run (goal: under
# 10 %), 20k / 10k (goal: at most 2.1), the time until a screen at the end of
# the list shows (goal: under 1 s) and memory per record (goal: 16 KB).
# Usage: bench/big_list/run.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
rounds=${2:-1}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -C "$build" -j2 bench_big_list
pics=$(mktemp -d /tmp/vorlix-bench-big-XXXXXX)
trap 'rm -rf "$pics"' EXIT
mkdir -p "$pics/src" "$pics/all/a" "$pics/all/b"
for n in 1 2 3 4; do
  convert -size 32x32 -seed $n plasma:fractal "$pics/src/icon$n.png"
  convert -size 64x64 -seed $n plasma:fractal "$pics/src/button$n.png"
  convert -size 120x90 -seed $n plasma:fractal "$pics/src/thumb$n.jpg"
  convert -size 300x250 -seed $n plasma:fractal "$pics/src/banner$n.jpg"
done
for n in 1 2; do
  convert -size 200x200 xc:none -fill "rgb(40,$((n * 90)),200)" -draw "circle 100,100 100,10" "$pics/src/logo$n.png"
  convert -size 800x600 -seed $n plasma:fractal -quality 85 "$pics/src/photo$n.jpg"
done
sources=("$pics"/src/*)
# Hard links: the pictures cost no disk, each name is a file of its own to the scan.
for half in a b; do
  for i in $(seq 0 9999); do
    s=${sources[$((i % ${#sources[@]}))]}
    ln "$s" "$pics/all/$half/p$i.${s##*.}"
  done
done

field() { sed -E "s/.*$1=([0-9.-]+).*/\\1/" <<<"$2"; }
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A window headless
for size in 10k 20k; do
  folder=$pics/all/a
  [[ $size == 20k ]] && folder=$pics/all
  for round in $(seq 1 "$rounds"); do
    h=$(QT_QPA_PLATFORM=offscreen "$build/bin/bench_big_list" headless "$folder")
    w=$(QT_QPA_PLATFORM=offscreen "$build/bin/bench_big_list" window "$folder")
    echo "$size round $round: headless $h"
    echo "$size round $round: window   $w"
    headless[$size]=$(field seconds "$h")
    window[$size]=$(field seconds "$w")
    python3 -c "
w, h, cpu = $(field seconds "$w"), $(field seconds "$h"), $(field ui_cpu "$w")
print('$size: window / headless = %.2f, UI thread %.1f %% of the run' % (w / h, 100 * cpu / w))"
  done
done
python3 -c "print('window 20k / 10k = %.2f (headless %.2f)' % (${window[20k]} / ${window[10k]}, ${headless[20k]} / ${headless[10k]}))"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
