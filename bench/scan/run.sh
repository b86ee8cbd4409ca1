#!/usr/bin/env bash
# Scan speed: `vorlix scan --folder` against `find` (walk and stat only: the
# floor) and `find | xargs file --mime-type` (what a Linux user would do), on
# the same generated 100 000-file tree, warm page cache, side by side.
# Usage: bench/scan/run.sh [BUILD_DIR]   (needs hyperfine: scripts/install-bench-deps.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
vorlix=$build/bin/vorlix
[[ -x $vorlix ]] || { echo "build vorlix first: $vorlix" >&2; exit 1; }

tree=$(mktemp -d /tmp/vorlix-bench-scan-XXXXXX)
trap 'rm -rf "$tree"' EXIT
python3 "$here/make_tree.py" "$tree"
echo "tree: $(find "$tree" -type f | wc -l) files; found by vorlix: $("$vorlix" scan --folder "$tree" --min-size 1025 | wc -l)"

# find's "+1k" means more than 1024 bytes: the same as --min-size 1025.
hyperfine --warmup 3 --runs 10 --export-json "$tree.fast.json" \
  -n vorlix "$vorlix scan --folder $tree --min-size 1025" \
  -n find "find $tree -type f -size +1k"
# file(1) takes far longer: fewer runs.
hyperfine --warmup 1 --runs 3 --export-json "$tree.slow.json" \
  -n find+file "find $tree -type f -size +1k -print0 | xargs -0 file --mime-type"
python3 - "$tree.fast.json" "$tree.slow.json" <<'PY'
import json, sys
runs = [x for f in sys.argv[1:] for x in json.load(open(f))["results"]]
wall = {x["command"]: x["mean"] for x in runs}
cpu = {x["command"]: x["user"] + x["system"] for x in runs}
for name, r in (("wall", wall), ("cpu", cpu)):
    print("%-4s vorlix / find      = %.2f (goal: at most 1.5)" % (name, r["vorlix"] / r["find"]))
    print("%-4s find+file / vorlix = %.1f (goal: at least 10)" % (name, r["find+file"] / r["vorlix"]))
PY
rm -f "$tree.fast.json" "$tree.slow.json"
