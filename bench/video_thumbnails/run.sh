#!/usr/bin/env bash
# One thumbnail per video, as the extraction threads make it (sondrix probes,
# then codrix grabs the frame at the thumbnail time), side by side with
# ffmpegthumbnailer on the same generated videos. Prints hyperfine's table
# and the ratios.
#   bash bench/video_thumbnails/run.sh [BUILD_DIR]
# Needs: scripts/install-bench-deps.sh (ffmpeg, ffmpegthumbnailer, hyperfine)
# and a build of the tools (ninja -C BUILD_DIR sondrix codrix).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
tools="$build/bin/Components"
for t in sondrix codrix; do
  [[ -x "$tools/$t" ]] || { echo "missing $tools/$t: build it first" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/videos" "$work/out"

ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }
echo "making videos in $work/videos ..."
for i in 1 2 3 4; do
  ff -f lavfi -i "testsrc2=size=640x360:rate=25:duration=60" -f lavfi -i "sine=frequency=$((200 * i)):duration=60" \
     -c:v libx264 -preset veryfast -c:a aac -b:a 64k "$work/videos/clip$i.mp4"
done
for i in 1 2; do
  ff -f lavfi -i "testsrc2=size=640x360:rate=25:duration=30" -c:v libvpx-vp9 -deadline realtime -cpu-used 8 \
     -b:v 500k "$work/videos/clip$i.webm"
  ff -f lavfi -i "testsrc2=size=480x270:rate=25:duration=30" -c:v flv1 -b:v 500k "$work/videos/clip$i.flv"
done
ff -f lavfi -i "testsrc2=size=1280x720:rate=30:duration=60" -c:v libx264 -preset veryfast "$work/videos/hd.mp4"

# Our two steps per file. $1: "program" grabs at the thumbnail time the
# program uses (100 ms); "tenth" at 10 % of the probed duration, where
# ffmpegthumbnailer looks by default; "grab" is codrix alone at 100 ms (the
# probe runs for the details anyway).
cat > "$work/ours.sh" <<SCRIPT
set -e
for f in "$work"/videos/*; do
  [ "\$1" = grab ] || "$tools/sondrix" "\$f" -o "$work/out/doc.xml"
  t=0:00:00.100
  if [ "\$1" = tenth ]; then
    us=\$(sed -n 's/.*<File [^>]*Duration="\([0-9]*\)".*/\1/p' "$work/out/doc.xml")
    ms=\$((us / 10000))
    t=\$(printf '%d:%02d:%02d.%03d' \$((ms / 3600000)) \$((ms / 60000 % 60)) \$((ms / 1000 % 60)) \$((ms % 1000)))
  fi
  "$tools/codrix" -i "\$f" -ss \$t -f image2 -vframes 1 -y "$work/out/ours.jpg" -context 1
done
SCRIPT
cat > "$work/theirs.sh" <<SCRIPT
set -e
for f in "$work"/videos/*; do
  ffmpegthumbnailer -i "\$f" -o "$work/out/theirs.jpg" -s 160 >/dev/null 2>&1
done
SCRIPT

count=$(ls "$work/videos" | wc -l)
echo "$count videos; one thumbnail each, whole set per run"
hyperfine --warmup 1 --runs 10 --export-json "$work/result.json" \
  -n "sondrix+codrix at 100 ms" "bash $work/ours.sh program" \
  -n "sondrix+codrix at 10%" "bash $work/ours.sh tenth" \
  -n "codrix alone at 100 ms" "bash $work/ours.sh grab" \
  -n "ffmpegthumbnailer -s 160 (10%)" "bash $work/theirs.sh"
python3 - "$work/result.json" <<'PY'
import json, sys
# Wall time suffers from whatever else the machine runs; CPU time (user +
# system, children included) much less, so both are shown.
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
theirs = r.pop("ffmpegthumbnailer -s 160 (10%)")
cpu = lambda x: x["user"] + x["system"]
print(f"ffmpegthumbnailer: {theirs['mean']:.3f} s wall, {cpu(theirs):.3f} s CPU")
for name, x in r.items():
    print(f"{name}: {x['mean']:.3f} s wall, {cpu(x):.3f} s CPU; ours/theirs = "
          f"{x['mean'] / theirs['mean']:.2f} wall, {cpu(x) / cpu(theirs):.2f} CPU")
PY
