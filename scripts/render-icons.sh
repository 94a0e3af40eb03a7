#!/usr/bin/env bash
# Renders the application icon's PNG sizes from data/icons/ziledit.svg. The PNG files are
# kept in the repository so that building needs no SVG renderer: run this after changing
# the drawing and commit what it writes. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"

if ! command -v rsvg-convert >/dev/null 2>&1; then
  echo "render-icons.sh: rsvg-convert not found (apt-get install librsvg2-bin)" >&2
  exit 1
fi
for size in 16 32 48 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "ziledit-$size.png" ziledit.svg
  echo "data/icons/ziledit-$size.png"
done
