#!/usr/bin/env bash
# Builds the benchmarks with the release preset and runs every one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build --preset release --target velmora_bench
find build/release/bench -type f -executable -name '*_bench' | sort | while read -r b; do
  echo "== $b"
  "$b" --benchmark_min_time=0.2 "$@"
done
