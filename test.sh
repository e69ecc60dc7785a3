#!/usr/bin/env bash
# Installs what is missing, builds incrementally and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh all
preset=test
[ -f build/$preset/build.ninja ] || cmake --preset $preset >/dev/null
cmake --build --preset $preset
ctest --preset $preset -j "$(nproc)" "$@"
