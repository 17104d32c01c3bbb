#!/usr/bin/env bash
# fmbridge end to end: fmhost loads the plug-in, the host's window is found,
# a request file runs on an SQLite file and the result file is printed.
set -euo pipefail
build="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$out"
rm -f "$out/parts.sqlite"
cat > "$out/fmbridge.fmhost" <<SCRIPT
db $out/parts.sqlite
load $build/fmbridge/fmbridge.fmx
init 57
string 128
string 131
functions
window Yardlow Compendia 2024 - Plan.ydx
call Yardlow_ActivateApp
call Yardlow_GetCommPath
request $here/request.txt
call Yardlow_CheckForChanges
result
call Yardlow_GetLocString German ; Title ; Title
shutdown
SCRIPT
"$build/bin/fmhost" "$out/fmbridge.fmhost" | tee "$out/fmbridge.log"
