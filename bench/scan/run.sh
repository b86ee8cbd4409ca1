#!/usr/bin/env bash
# Scan speed: `vorlix scan --folder` against `find` (walk and stat only: the
# floor) and `find | xargs file --mime-type` (what a Linux user would do), on
# the same generated 100 000-file tree, warm page cache, side by side. The
# scan walks on one thread and reads on another when it may use two cores;
# `taskset -c 0` gives it one, and both runs must print the same bytes.
# Usage: bench/scan/run.sh [BUILD_DIR]   (needs hyperfine: scripts/install-bench-deps.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
vorlix=$build/bin/vorlix
[[ -x $vorlix ]] || { echo "build vorlix first: $vorlix" >&2; exit 1; }

tree=$(mktemp -d /tmp/vorlix-bench-scan-XXXXXX)
trap 'rm -rf "$tree" "$tree".*' EXIT
python3 "$here/make_tree.py" "$tree"
"$vorlix" scan --folder "$tree" --min-size 1025 > "$tree.two"
taskset -c 0 "$vorlix" scan --folder "$tree" --min-size 1025 > "$tree.one"
cmp "$tree.two" "$tree.one" || { echo "the two-thread scan printed other bytes than the one-thread scan" >&2; exit 1; }
echo "tree: $(find "$tree" -type f | wc -l) files; found by vorlix: $(wc -l < "$tree.two") (one and two threads: same bytes)"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# find's "+1k" means more than 1024 bytes: the same as --min-size 1025.
hyperfine --warmup 3 --runs 10 --export-json "$tree.fast.json" \
  -n vorlix "$vorlix scan --folder $tree --min-size 1025" \
  -n vorlix-1core "taskset -c 0 $vorlix scan --folder $tree --min-size 1025" \
  -n find "find $tree -type f -size +1k"
# file(1) takes far longer: fewer runs.
hyperfine --warmup 1 --runs 3 --export-json "$tree.slow.json" \
  -n find+file "find $tree -type f -size +1k -print0 | xargs -0 file --mime-type"
python3 - "$tree.fast.json" "$tree.slow.json" <<'PY'
import json, sys
runs = [x for f in sys.argv[1:] for x in json.load(open(f))["results"]]
wall = {x["command"]: x["median"] for x in runs}
cpu = {x["command"]: x["user"] + x["system"] for x in runs}
print("wall (median) vorlix / find        = %.2f (goal: at most 1.3)" % (wall["vorlix"] / wall["find"]))
print("wall (median) vorlix-1core / find  = %.2f" % (wall["vorlix-1core"] / wall["find"]))
print("cpu           vorlix / find        = %.2f" % (cpu["vorlix"] / cpu["find"]))
print("wall (median) find+file / vorlix   = %.1f (goal: at least 10)" % (wall["find+file"] / wall["vorlix"]))
PY
echo "machine after: load average $(cut -d' ' -f1-3 /proc/loadavg)"
