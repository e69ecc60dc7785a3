#!/usr/bin/env bash
# Builds the save decoder's fuzz target (clang, libFuzzer, ASan+UBSan) in build/fuzz from the codec's sources
# alone and runs it for a bounded time. Exits non-zero on any crash, hang, leak or sanitizer report.
# Usage: scripts/fuzz.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" >/dev/null

corpus=$build/corpus
mkdir -p "$corpus"
# Seeds: files written by the platform's formatter (through the Mono peer) and by our own writer.
if command -v mcs >/dev/null && command -v mono >/dev/null; then
  mcs -nologo -out:"$build/CoffeeShop.exe" tests/engine/serialization/interop/SaveInterop.cs
  seeds=$(mktemp -d)
  mono "$build/CoffeeShop.exe" write "$seeds"
  for f in "$seeds"/*.sav; do cp "$f" "$corpus/mono-$(basename "$f")"; done
  tool=""
  for candidate in build/release/app/coffee-shop build/debug/app/coffee-shop; do
    if [ -x "$candidate" ]; then tool=$candidate; break; fi
  done
  if [ -n "$tool" ]; then
    for j in "$seeds"/*.json; do "$tool" save write "$j" "$corpus/ours-$(basename "$j" .json).sav" || true; done
  fi
  rm -rf "$seeds"
else
  echo "fuzz.sh: mono not found, fuzzing without the interop seeds" >&2
fi

ASAN_OPTIONS=detect_leaks=1 "$build/save_decoder_fuzz" "$corpus" \
  -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -max_len=262144 \
  -artifact_prefix="$build/" -print_final_stats=1 2>&1 | tail -25
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  echo "fuzz.sh: the fuzzer found a problem (exit $status); reproducer in $build/" >&2
  exit "$status"
fi
echo "fuzz.sh: no crash, hang or leak in ${seconds} s"
