#!/usr/bin/env bash
# assistserver end to end: a host program starts the server and a client
# pings it and sends a request to the host.
set -euo pipefail
build="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$out"
"$build/bin/assistdemo" "$build/lib/assistserver.so" "/usr/bin/python3 $here/demo_client.py" | tee "$out/assistserver.log"
