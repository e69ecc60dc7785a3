#!/usr/bin/env bash
# Times the platform's formatter (Mono's BinaryFormatter) and our codec on the same save files, side by side.
# Usage: scripts/bench-binaryformatter.sh [build-dir]   (a release build with benchmarks; default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
command -v mcs >/dev/null && command -v mono >/dev/null || { echo "needs mono-mcs and mono-runtime" >&2; exit 1; }
bench=$build/bench/engine/serialization/velmora_serialization_bench
[ -x "$bench" ] || cmake --build "$build" --target velmora_serialization_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mcs -nologo -optimize+ -out:"$work/CoffeeShop.exe" tests/engine/serialization/interop/SaveInterop.cs
mono "$work/CoffeeShop.exe" write "$work"
echo "== platform formatter (Mono), microseconds per whole file"
for f in full large; do
  n=2000; [ $f = large ] && n=200
  mono "$work/CoffeeShop.exe" bench "$work/$f.sav" $n
done
echo "== our codec on the formatter's files (BM_DecodeFormatterFile) and on our own (BM_DecodeSave, BM_EncodeSave)"
VELMORA_BENCH_SAVES=$work "$bench" --benchmark_filter='DecodeFormatterFile|DecodeSave|EncodeSave' 2>/dev/null
