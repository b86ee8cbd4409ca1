#!/usr/bin/env bash
# Renders the window's screenshots into this folder: the program runs under
# Xvfb at 1280x800 with a fake home holding a small Firefox-like cache and a
# temporary folder with a few media files.
# Usage: docs/screenshots/make.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -C "$build" -j2 ui_screenshot_tour

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
art=$root/resources/ui
profile=$home/.cache/mozilla/firefox/vx1.default/cache2/entries
mkdir -p "$home/.mozilla/firefox" "$profile" "$home/tmp/downloads"
printf '[Profile0]\nName=default\nIsRelative=1\nPath=vx1.default\n' > "$home/.mozilla/firefox/profiles.ini"
# Cache entries are named by hash, never by type: the content decides.
i=0
for seed in 1 2 3 4 5; do
  i=$((i + 7919))  # counted out here: a command substitution's change would not last
  convert -size 320x240 -seed $seed plasma:fractal "jpeg:$profile/$(printf '%040X' $i)"
done
pad() { head -c "$2" /dev/zero >> "$1"; }
for n in 1 2 3; do printf 'FLV\001\005' > "$profile/F1A$n"; pad "$profile/F1A$n" 40000; done
for n in 1 2; do printf 'ID3\003' > "$profile/A0D$n"; pad "$profile/A0D$n" 30000; done
printf 'FWS\011' > "$profile/5F00"; pad "$profile/5F00" 9000
cp "$art"/category_video_64.png "$home/tmp/downloads/preview"
printf 'just text' > "$home/tmp/notes.txt"

HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache TMPDIR=$home/tmp \
  xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/ui_screenshot_tour" "$here"
ls "$here"/*.png

# Export List's dialog over the image list, and the application list with a
# custom folder (before the Clear below empties the cache).
ninja -C "$build" -j2 ui_export_tour
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache TMPDIR=$home/tmp \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/ui_export_tour" "$here" "$home/tmp/downloads"
ls "$here"/export_list_dialog.png "$here"/custom_folder.png

# A scan tile's menu, Save All's progress, and the tiles after a Clear of
# that cache (it empties the fake home's cache: nothing below uses it).
ninja -C "$build" -j2 ui_window_ops_tour
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache TMPDIR=$home/tmp \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/ui_window_ops_tour" "$here"
ls "$here"/scan_tile_menu.png "$here"/save_all_progress.png "$here"/scan_after_clear.png

# The file lists over real Chromium and Firefox caches (entries cut from
# headless runs, tests/fixtures/browsers), with details and thumbnails from
# the tools: grid and list of each.
ninja -C "$build" -j2 filelist_screenshot_tour sondrix codrix
browsers=$(mktemp -d)
trap 'rm -rf "$home" "$browsers"' EXIT
fixtures=$root/tests/fixtures/browsers
chromium=$browsers/.cache/chromium/Default/Cache/Cache_Data
firefox=$browsers/.cache/mozilla/firefox/vx1.default
mkdir -p "$browsers/.config/chromium/Default" "$chromium" "$browsers/.mozilla/firefox" "$firefox" "$browsers/tmp"
cp "$fixtures"/chromium/* "$chromium/"
cp -r "$fixtures/firefox/cache2" "$firefox/"
printf '[Profile0]\nName=default\nIsRelative=1\nPath=vx1.default\n' > "$browsers/.mozilla/firefox/profiles.ini"
HOME=$browsers XDG_CONFIG_HOME=$browsers/.config XDG_CACHE_HOME=$browsers/.cache TMPDIR=$browsers/tmp \
  xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/filelist_screenshot_tour" "$here"
ls "$here"/chromium_*.png "$here"/firefox_*.png

# Bodies Chromium kept only in part (a picture left while loading, a video
# kept at its start and its end): their badge and "stored of full" sizes.
partial=$(mktemp -d)
trap 'rm -rf "$home" "$browsers" "$partial"' EXIT
mkdir -p "$partial/.config/chromium/Default" "$partial/.cache/chromium/Default/Cache/Cache_Data" "$partial/tmp"
cp "$fixtures"/partial/chromium/* "$partial/.cache/chromium/Default/Cache/Cache_Data/"
HOME=$partial XDG_CONFIG_HOME=$partial/.config XDG_CACHE_HOME=$partial/.cache TMPDIR=$partial/tmp \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/filelist_screenshot_tour" "$here" partial
ls "$here"/partial_*.png

# The play window over the same cache: a video and a sound, each paused
# shortly after it started, with the mouse over the seek bar.
ninja -C "$build" -j2 play_screenshot_tour plavrix
HOME=$browsers XDG_CONFIG_HOME=$browsers/.config XDG_CACHE_HOME=$browsers/.cache TMPDIR=$browsers/tmp \
  xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/play_screenshot_tour" "$here"
ls "$here"/play_*.png

# The image viewer (hatched at 100 %, then black and fitted), the Flash
# viewer and a cached picture's Properties.
ninja -C "$build" -j2 viewers_screenshot_tour
cp "$root/tests/fixtures/fuzz/swf-header/cws.swf" "$browsers/tmp/movie"
head -c 9000 /dev/zero >> "$browsers/tmp/movie"
HOME=$browsers XDG_CONFIG_HOME=$browsers/.config XDG_CACHE_HOME=$browsers/.cache TMPDIR=$browsers/tmp \
  xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/viewers_screenshot_tour" "$here"
ls "$here"/view_*.png "$here"/properties.png

# The status bar while details are made, the list's column widths with a
# selected picture's description, and the Options menu's radio choice of
# views, over a cache of many 1280 x 720 pictures.
ninja -C "$build" -j2 ui_status_tour codrix sondrix
many=$(mktemp -d)
trap 'rm -rf "$home" "$browsers" "$many"' EXIT
entries=$many/.cache/mozilla/firefox/vx1.default/cache2/entries
mkdir -p "$many/.mozilla/firefox" "$entries" "$many/tmp"
printf '[Profile0]\nName=default\nIsRelative=1\nPath=vx1.default\n' > "$many/.mozilla/firefox/profiles.ini"
for n in $(seq 1 8); do
  convert -size 1280x720 -seed "$n" plasma:fractal "jpeg:$entries/$(printf '%040X' $((n * 7919)))"
done
for n in $(seq 9 400); do
  cp "$entries/$(printf '%040X' $(((n % 8 + 1) * 7919)))" "$entries/$(printf '%040X' $((n * 7919)))"
done
HOME=$many XDG_CONFIG_HOME=$many/.config XDG_CACHE_HOME=$many/.cache TMPDIR=$many/tmp \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/ui_status_tour" "$here"
ls "$here"/status_*.png "$here"/list_columns.png "$here"/options_menu.png
