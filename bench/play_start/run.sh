#!/usr/bin/env bash
# Time from a double-click on a video in the file list to its first frame on
# the screen, against `mpv FILE` started from a shell on the same file, both
# under the same Xvfb; prints the medians and their ratio.
# Needs mpv and ffmpeg (scripts/install-bench-deps.sh).
# Usage: bench/play_start/run.sh [BUILD_DIR] [RUNS]   (default: build, 7)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
runs=${2:-7}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -C "$build" -j2 bench_play_start plavrix sondrix codrix

media=$(mktemp -d /tmp/vorlix-bench-play-XXXXXX)
trap 'rm -rf "$media"' EXIT
# A 640x360 H.264/AAC test pattern, 10 s: what a cached clip looks like.
ffmpeg -loglevel error -f lavfi -i testsrc=size=640x360:rate=30 -f lavfi -i sine=frequency=440 -t 10 \
  -c:v libx264 -pix_fmt yuv420p -c:a aac "$media/clip.mp4"

run() { xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/bench_play_start" "$@"; }
mpv_out=$(run mpv "$media/clip.mp4" "$runs")
ours=$(run window "$media" "$runs")
echo "mpv FILE:               median $(cut -d' ' -f1 <<<"$mpv_out") ms  (runs: $(cut -d' ' -f2- <<<"$mpv_out"))"
echo "open in Vorlix:         median $(cut -d' ' -f1 <<<"$ours") ms  (runs: $(cut -d' ' -f2- <<<"$ours"))"
python3 -c "print('Vorlix / mpv = %.2f' % ($(cut -d' ' -f1 <<<"$ours") / $(cut -d' ' -f1 <<<"$mpv_out")))"
