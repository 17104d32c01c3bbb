#!/usr/bin/env bash
# Runs the ZMD stream fuzzer for a bounded time; scripts/fuzz builds it and
# keeps failing inputs in tests/data/fuzz, where tessera_fuzz_regression_test
# replays them.
#
#   run-fuzz.sh [seconds]      (default 120)
set -euo pipefail
exec "$(dirname "$0")/../../../../../scripts/fuzz" "${1:-120}" tessera_stream_fuzz
