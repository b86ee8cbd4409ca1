#!/usr/bin/env bash
# Draws the applications' icons: one SVG per entry (a coloured rounded square
# with a letter), rendered at 16x16 and 64x64 as app_<small id>.png and
# app_<large id>.png. Needs rsvg-convert (scripts/install-bench-deps.sh).
set -euo pipefail
cd "$(dirname "$0")"

# small id, large id, file stem, colour, letter
ICONS=(
  "176 177 internet_explorer #1e6fd0 e"
  "187 188 edge #0f8a8a E"
  "167 168 chrome #d9452f C"
  "163 164 firefox #e8771c F"
  "182 173 opera #c4162a O"
  "180 181 netscape #1d6b5a N"
  "165 166 avant #3a7bd5 A"
  "178 179 maxthon #4a90d9 M"
  "183 184 rockmelt #6d3fa0 R"
  "174 175 flock #2a9d5c f"
  "169 170 deepnet #34495e D"
  "171 172 emule #2c6fb5 e"
  "185 186 temporary_folder #7f8c8d T"
  "189 190 neutral #95a5a6 ?"
  "191 192 chromium #3d7fd6 C"
  "193 194 brave #e05a2b B"
  "195 196 vivaldi #c7313b V"
)

for row in "${ICONS[@]}"; do
  read -r small large stem colour letter <<<"$row"
  cat >"$stem.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <rect x="2" y="2" width="60" height="60" rx="14" fill="$colour"/>
  <rect x="2" y="2" width="60" height="30" rx="14" fill="#ffffff" opacity="0.12"/>
  <text x="32" y="45" font-family="DejaVu Sans, sans-serif" font-weight="bold" font-size="38"
        text-anchor="middle" fill="#ffffff">$letter</text>
</svg>
SVG
  rsvg-convert -w 16 -h 16 "$stem.svg" -o "app_$small.png"
  rsvg-convert -w 64 -h 64 "$stem.svg" -o "app_$large.png"
done
