#!/usr/bin/env bash
# Video thumbnails: `vorlix thumbnails` (the window's extraction: sondrix's
# probe and codrix's frame for each video, run by the persistent worker)
# side by side with ffmpegthumbnailer on the same generated videos (360p to
# 1080p, H.264 and VP9), in the same run. ffmpegthumbnailer makes one
# thumbnail per process, so it runs once per video. Prints hyperfine's table,
# the machine's load and the ratios (wall and CPU).
#   [RUNS=10] bash bench/video_thumbnails/run.sh [BUILD_DIR]
# Needs: ffmpeg, ffmpegthumbnailer, hyperfine (scripts/install-bench-deps.sh)
# and a build of vorlix and its tools (ninja -C BUILD_DIR vorlix sondrix codrix).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
for f in bin/vorlix bin/Components/sondrix bin/Components/codrix; do
  [[ -x "$build/$f" ]] || { echo "missing $build/$f: build it first" >&2; exit 1; }
done
for p in ffmpeg ffmpegthumbnailer hyperfine; do
  command -v "$p" >/dev/null || { echo "needs $p: bash scripts/install-bench-deps.sh" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/videos"

ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }
echo "making videos in $work/videos ..."
for i in 1 2 3; do
  ff -f lavfi -i "testsrc2=size=640x360:rate=25:duration=60" -f lavfi -i "sine=frequency=$((200 * i)):duration=60" \
     -c:v libx264 -preset veryfast -c:a aac -b:a 64k "$work/videos/h264_360p_$i.mp4"
done
ff -f lavfi -i "testsrc2=size=1280x720:rate=30:duration=60" -c:v libx264 -preset veryfast "$work/videos/h264_720p.mp4"
ff -f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=30" -c:v libx264 -preset veryfast "$work/videos/h264_1080p.mp4"
for size in 640x360 1280x720; do
  ff -f lavfi -i "testsrc2=size=$size:rate=25:duration=30" -c:v libvpx-vp9 -deadline realtime -cpu-used 8 \
     -b:v 800k "$work/videos/vp9_$size.webm"
done
ff -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=20" -c:v libvpx-vp9 -deadline realtime -cpu-used 8 \
   -b:v 2M "$work/videos/vp9_1920x1080.webm"

count=$(ls "$work/videos" | wc -l)
echo "$count videos; one thumbnail each, the whole set per run"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"
hyperfine --warmup 1 --runs "${RUNS:-10}" --export-json "$work/result.json" \
  --prepare "rm -rf $work/ours $work/theirs; mkdir $work/ours $work/theirs" \
  -n "vorlix thumbnails" "$build/bin/vorlix thumbnails --folder $work/videos --to $work/ours --size 160x120" \
  -n "ffmpegthumbnailer -s 160" \
  "for f in $work/videos/*; do ffmpegthumbnailer -i \$f -o $work/theirs/\$(basename \$f).jpg -s 160 >/dev/null 2>&1; done"
echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) after the runs"
python3 - "$work/result.json" <<'PY'
import json, sys
# Wall time suffers from whatever else the machine runs; CPU time (user +
# system, children included) much less, so both are shown.
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
ours, theirs = r["vorlix thumbnails"], r["ffmpegthumbnailer -s 160"]
cpu = lambda x: x["user"] + x["system"]
for name, x in r.items():
    print(f"{name}: {x['mean']:.3f} s wall (median {x['median']:.3f}), {cpu(x):.3f} s CPU")
print(f"ratio vorlix / ffmpegthumbnailer: {ours['median'] / theirs['median']:.2f} wall (medians), "
      f"{cpu(ours) / cpu(theirs):.2f} CPU")
PY
