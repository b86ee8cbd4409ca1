#!/usr/bin/env bash
# Renders the application icon from vorlix.svg into the PNG sizes desktops
# look for (icons/hicolor/SIZE/apps). Uses the renderer of resources/ui.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -fPIC ../ui/render_svg.cpp -o "$work/render_svg" $(pkg-config --cflags --libs Qt6Svg Qt6Gui)
for s in 16 22 24 32 48 64 128 256; do
  QT_QPA_PLATFORM=offscreen "$work/render_svg" vorlix.svg "vorlix_$s.png" $s $s
done
