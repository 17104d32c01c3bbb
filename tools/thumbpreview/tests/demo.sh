#!/usr/bin/env bash
# thumbpreview end to end: documents with previews (plain and snappy
# chunks) made by PIL and python-snappy, and ExtractThumbnail writing
# "<doc>.png" beside each.
set -euo pipefail
build="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$out"
/usr/bin/python3 "$here/make_docs.py" "$out"
rm -f "$out"/*.ydx.png
"$build/bin/thumbdemo" "$build/lib/thumbpreview.so" "$out/v182.ydx" "$out/v183odd.ydx" "$out/notjpeg.ydx"
for f in "$out"/*.ydx.png; do
  cmp -s "$f" "$out/pic.jpg" && echo "$(basename "$f"): the document's JPEG preview ($(stat -c %s "$f") bytes)"
done
