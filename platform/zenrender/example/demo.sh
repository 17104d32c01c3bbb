#!/usr/bin/env bash
# The engine demo: writes the example scene, starts the stand-in engine,
# renders the scene through the client into a PNG and says where it is.
#   demo.sh <build dir> <output dir>
set -euo pipefail
build="$1"
out="$2"
rm -rf "${out:?}"
mkdir -p "$out"
"$build/bin/zenrender_example" write "$out/scene.zmd"
"$build/bin/zenrender" -listen -port 0 -pid $$ -portfile "$out/port" -log "$out/engine.log" &
engine=$!
trap 'kill "$engine" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -s "$out/port" ] && break; sleep 0.1; done
"$build/bin/zenrender_example" render "127.0.0.1:$(cat "$out/port")" "$out/scene.zmd" "$out/scene.png"
echo "the rendered example scene is $out/scene.png"
