#!/usr/bin/env bash
# What `vorlix --help` costs before it prints a line: shared libraries
# loaded, wall time, and resident memory, side by side with `find --help`
# (a headless tool of the same kind), warm caches.
# Usage: bench/cli_start/run.sh [BUILD_DIR]   (needs hyperfine: scripts/install-bench-deps.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
vorlix=$build/bin/vorlix
[[ -x $vorlix ]] || { echo "build vorlix first: $vorlix" >&2; exit 1; }
find=$(command -v find)

libraries() { LD_TRACE_LOADED_OBJECTS=1 "$1" | grep -c '=>\|ld-linux'; }
resident_kb() {
  local best=
  for _ in 1 2 3 4 5; do
    kb=$( { /usr/bin/time -f '%M' "$@" --help >/dev/null; } 2>&1 | tail -1)
    [[ -z $best || $kb -lt $best ]] && best=$kb
  done
  echo "$best"
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
json=$(mktemp /tmp/vorlix-bench-cli-XXXXXX.json)
trap 'rm -f "$json"' EXIT
hyperfine -N --warmup 10 --runs 200 --export-json "$json" -n vorlix "$vorlix --help" -n find "$find --help" >/dev/null
python3 - "$json" "$(libraries "$vorlix")" "$(libraries "$find")" "$(resident_kb "$vorlix")" "$(resident_kb "$find")" <<'PY'
import json, sys
runs = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
libs_v, libs_f, rss_v, rss_f = map(int, sys.argv[2:6])
t_v, t_f = runs["vorlix"]["median"] * 1000, runs["find"]["median"] * 1000
print("libraries  vorlix %3d   find %3d   ratio %.1f" % (libs_v, libs_f, libs_v / libs_f))
print("wall (med) vorlix %.1f ms find %.1f ms ratio %.1f" % (t_v, t_f, t_v / t_f))
print("resident   vorlix %.1f MB find %.1f MB ratio %.1f" % (rss_v / 1024, rss_f / 1024, rss_v / rss_f))
PY
echo "machine after: load average $(cut -d' ' -f1-3 /proc/loadavg)"
