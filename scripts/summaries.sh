#!/usr/bin/env bash
# Fixed-seed headless summaries without wallSeconds, and a checksum of each run's per-second timeline. A change that must not alter play is
# checked by running this before and after it and comparing the outputs:
#   scripts/summaries.sh 60 > before.txt; ...change...; scripts/summaries.sh 60 | diff before.txt -
# usage: scripts/summaries.sh [MINUTES] [SEED...]   (defaults: 60 minutes, seeds 1 2 3)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build --preset release --target coffee-shop >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for s in "${seeds[@]}"; do
  mkdir -p "$work/$s"
  build/release/app/coffee-shop --headless --autopilot --minutes "$minutes" --seed "$s" \
    --data-dir "$work/$s" --timeline "$work/$s.csv" >"$work/$s.out" 2>"$work/$s.err" &
done
wait
for s in "${seeds[@]}"; do
  printf 'seed %s: ' "$s"
  grep '^{' "$work/$s.out" | tail -n 1 | sed -E 's/"wallSeconds":[0-9.eE+-]+,?//'
  printf "seed %s timeline: %s\n" "$s" "$(md5sum <"$work/$s.csv" | cut -d" " -f1)"
done
