#!/usr/bin/env bash
# A fixture tree packed, installed by installPackage into a fresh folder,
# and compared with the tree it came from (folders, names and bytes).
set -euo pipefail
pkgtool="$1"
tree="$2"
work="$(mktemp -d /tmp/cloud-installer-XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$pkgtool" pack "$tree" "$work/tree.pkg"
mkdir "$work/installed"
"$pkgtool" install "$work/tree.pkg" "$work/installed"
diff -r "$tree" "$work/installed"
echo "installed tree matches"
