#!/usr/bin/env bash
# Builds the ZMD stream fuzzer with clang (in build/fuzz of the checkout) and
# runs it for a bounded time. Inputs on which it fails are copied into
# tests/data/fuzz, where tessera_fuzz_regression_test replays them.
#
#   run-fuzz.sh [seconds]      (default 120)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../../../.." && pwd)"
seconds="${1:-120}"
build="$root/build/fuzz"
corpus="$build/corpus"
artifacts="$build/artifacts"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > "$build.configure.log"
cmake --build "$build" --target tessera_stream_fuzz tessera_fuzz_seeds -j8
mkdir -p "$corpus" "$artifacts"
"$build/bin/tessera_fuzz_seeds" "$corpus"

status=0
"$build/bin/tessera_stream_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/" "$corpus" || status=$?

kept=0
for f in "$artifacts"/*; do
  [ -f "$f" ] || continue
  cp "$f" "$here/../tests/data/fuzz/$(basename "$f")"
  kept=$((kept + 1))
done
echo "run-fuzz: exit $status, $kept failing input(s) kept in tests/data/fuzz"
exit "$status"
