#!/usr/bin/env bash
# Container recognition cost: `vorlix scan --folder` over 50 000 Chromium
# simple-cache entries and over 50 000 Firefox cache2 entries, each against
# the plain scan of the same 50 000 bodies as plain files, warm page cache,
# side by side. Usage: bench/containers/run.sh [BUILD_DIR] [COUNT]
# (needs hyperfine: scripts/install-bench-deps.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
count=${2:-50000}
vorlix=$build/bin/vorlix
[[ -x $vorlix ]] || { echo "build vorlix first: $vorlix" >&2; exit 1; }

root=$(mktemp -d /tmp/vorlix-bench-containers-XXXXXX)
trap 'rm -rf "$root"' EXIT
python3 "$here/make_trees.py" "$root" "$count"
plain=$root/plain chromium=$root/chromium/Cache/Cache_Data firefox=$root/firefox/cache2/entries
for tree in plain chromium firefox; do
  echo "$tree: $(ls "${!tree}" | wc -l) files, found by vorlix: $("$vorlix" scan --folder "${!tree}" | wc -l)"
done

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine --warmup 2 --runs 5 --export-json "$root.json" \
  -n plain "$vorlix scan --folder $plain" \
  -n chromium "$vorlix scan --folder $chromium" \
  -n firefox "$vorlix scan --folder $firefox"
python3 - "$root.json" <<'PY'
import json, sys
runs = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
# Wall time, and CPU time (user + system), which varies less on a busy machine.
for name in ("chromium", "firefox"):
    wall = runs[name]["median"] / runs["plain"]["median"]
    cpu = (runs[name]["user"] + runs[name]["system"]) / (runs["plain"]["user"] + runs["plain"]["system"])
    print("%-8s / plain: wall (median) %.2f, cpu %.2f (goal: at most 1.2)" % (name, wall, cpu))
PY
echo "machine after: load average $(cut -d' ' -f1-3 /proc/loadavg)"
rm -f "$root.json"
