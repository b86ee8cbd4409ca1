#!/usr/bin/env bash
# Thumbnail benchmark: makes a set of photo-like pictures (JPEG and PNG,
# several megapixels) in a temporary folder, then times in the same run, each
# as one process over the whole set: `vorlix thumbnails` (the window's
# extraction threads), vipsthumbnail and ImageMagick's mogrify (Debian's own
# binaries), and prints the machine's load and the ratios. Then the decoder
# alone (bench_thumbnails: CImage against `convert`, file by file).
#
#   [RUNS=10] bench/thumbnails/run.sh [BUILD_DIR]        (default: build)
# Needs: imagemagick, libvips-tools, hyperfine (scripts/install-bench-deps.sh)
# and a build of vorlix.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}

for p in /usr/bin/convert /usr/bin/mogrify vipsthumbnail hyperfine; do
  command -v "$p" >/dev/null || { echo "needs $p: bash scripts/install-bench-deps.sh" >&2; exit 2; }
done
[[ -x "$build/bin/vorlix" ]] || { echo "missing $build/bin/vorlix: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/pictures"

# Plasma gives smooth colour areas, the noise the fine grain of a photo.
echo "making pictures in $work/pictures ..."
for i in $(seq 1 10); do
  /usr/bin/convert -seed "$i" -size 4000x3000 plasma:fractal -blur 0x2 -attenuate 0.4 +noise Gaussian \
    -quality 90 "$work/pictures/photo_$i.jpg"
done
for i in $(seq 1 10); do
  /usr/bin/convert -seed "$((i + 100))" -size 2000x1500 plasma:fractal -blur 0x2 -attenuate 0.3 +noise Gaussian \
    -depth 8 "$work/pictures/photo_$i.png"
done
du -sh "$work/pictures"

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"
hyperfine --warmup 1 --runs "${RUNS:-10}" --export-json "$work/result.json" \
  --prepare "rm -rf $work/out; mkdir $work/out" \
  -n "vorlix thumbnails" "$build/bin/vorlix thumbnails --folder $work/pictures --to $work/out --size 160x120" \
  -n "vipsthumbnail" "vipsthumbnail -s 160x120 -o $work/out/%s.jpg $work/pictures/*" \
  -n "mogrify -thumbnail" "/usr/bin/mogrify -path $work/out -format jpg -thumbnail 160x120 $work/pictures/*"
echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) after the runs"
python3 - "$work/result.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
cpu = lambda x: x["user"] + x["system"]
ours = r["vorlix thumbnails"]
for name, x in r.items():
    print(f"{name}: {x['median']:.3f} s wall (median), {cpu(x):.3f} s CPU")
for peer in ("vipsthumbnail", "mogrify -thumbnail"):
    x = r[peer]
    print(f"ratio vorlix / {peer}: {ours['median'] / x['median']:.2f} wall, {cpu(ours) / cpu(x):.2f} CPU")
PY

cmake -S . -B "$build" -G Ninja >/dev/null
ninja -C "$build" -j2 bench_thumbnails
"$build/bin/bench_thumbnails" "$work/pictures"
