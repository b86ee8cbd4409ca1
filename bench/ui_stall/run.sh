#!/usr/bin/env bash
# UI stall while the window scans: the 100 000-file tree of bench/scan, scanned
# from the browser window (offscreen) while a 1 ms timer measures the longest
# gap of the UI thread's event loop (goal: under 50 ms). Side by side: the same
# tree scanned by the headless `vorlix scan`, so the window's overhead shows as
# a ratio.
# Usage: bench/ui_stall/run.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -C "$build" -j2 bench_ui_stall vorlix

tree=$(mktemp -d /tmp/vorlix-bench-ui-XXXXXX)
trap 'rm -rf "$tree"' EXIT
python3 "$root/bench/scan/make_tree.py" "$tree"
echo "tree: $(find "$tree" -type f | wc -l) files"
# Warm the page cache, then time the headless scan.
"$build/bin/vorlix" scan --folder "$tree" >/dev/null
start=$(date +%s.%N)
cli=$("$build/bin/vorlix" scan --folder "$tree" | wc -l)
cli_seconds=$(python3 -c "print(round($(date +%s.%N) - $start, 2))")
echo "vorlix scan: records $cli, scan $cli_seconds s"
out=$(QT_QPA_PLATFORM=offscreen "$build/bin/bench_ui_stall" "$tree")
echo "window:      $out"
window_seconds=$(sed -E 's/.*scan ([0-9.]+) s.*/\1/' <<<"$out")
python3 -c "print('window / vorlix scan = %.2f' % ($window_seconds / $cli_seconds))"
