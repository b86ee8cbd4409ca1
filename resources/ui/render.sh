#!/usr/bin/env bash
# Renders the window's art from its SVG sources into the PNGs beside them.
# Needs the Qt 6 SVG development package (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -fPIC render_svg.cpp -o "$work/render_svg" $(pkg-config --cflags --libs Qt6Svg Qt6Gui)
render() { QT_QPA_PLATFORM=offscreen "$work/render_svg" "$1" "$2" "$3" "$4"; }

render strip_bar.svg strip_bar.png 12 108
render strip_list.svg strip_list.png 8 24
for c in image video audio flash; do
  for s in 16 32 64; do render "category_$c.svg" "category_${c}_$s.png" $s $s; done
done
for t in rescan stop divider play save; do render "tool_$t.svg" "tool_$t.png" 24 24; done
for t in go_back save previous next zoom_in zoom_out original_size fit_window full_screen; do
  render "view_$t.svg" "view_$t.png" 20 20
done
for c in hand grab drag; do render "cursor_$c.svg" "cursor_$c.png" 32 32; done
for s in 32 48; do render app_icon.svg "app_icon_$s.png" $s $s; done
# The 13 spinner frames turn one template by 360/13 degrees each.
for i in $(seq 0 12); do
  angle=$(( i * 360 / 13 ))
  sed "s/ANGLE/$angle/" spinner.svg.in > "$work/spinner.svg"
  render "$work/spinner.svg" "$(printf 'spinner_%02d.png' "$i")" 16 16
done
