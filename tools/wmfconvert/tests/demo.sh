#!/usr/bin/env bash
# The converter's demo: an ImageMagick PICT becomes a WMF that libwmf
# renders; a generated WMF becomes a PICT that ImageMagick reads back.
# Usage: demo.sh <wmfconvert_driver> <output folder>
set -euo pipefail
driver="$1"
out="$2"
mkdir -p "$out"
cd "$out"
convert -size 160x100 gradient:orange-navy -depth 8 source.png
convert source.png source.pict
"$driver" pict2wmf source.pict converted.wmf
wmf2svg -o converted.svg converted.wmf
wmf2gd -t png -o converted.png converted.wmf 2>/dev/null
"$driver" check converted.wmf | tail -n 1
"$driver" genwmf generated.wmf
wmf2svg -o generated.svg generated.wmf 2>/dev/null  # libwmf skips the run-length image
"$driver" wmf2pict generated.wmf generated.pict
"$driver" symbols generated.pict | tail -n 1
"$driver" genimages images.wmf
"$driver" wmf2pict images.wmf images.pict
convert -background white images.pict -flatten images_read_back.png
# libwmf's converted.svg uses the xlink prefix without declaring it, so
# strict SVG readers refuse it: the picture to look at is its PNG rendering.
echo "PICT to WMF: $out/converted.png (libwmf's rendering of converted.wmf); WMF to PICT: $out/generated.pict, images_read_back.png"
