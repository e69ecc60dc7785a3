#!/usr/bin/env bash
# Builds the save decoder's fuzz target (clang, libFuzzer, ASan+UBSan) in build/fuzz from the codec's sources
# alone and fuzzes it from the checked-in corpus (fuzz/corpus) and every input that once broke it
# (fuzz/regressions). Exits non-zero on any crash, hang, leak, broken round trip or sanitizer report.
# Usage: scripts/fuzz.sh [SECONDS [JOBS]]  a long run: SECONDS (default 60) over JOBS processes (default 1),
#                                          also seeded with files of the Mono peer when it is installed
#        scripts/fuzz.sh --ci              the checked-in inputs and 10^5 mutants of them drawn from seed 1
#                                          (fuzz/SeededMutation.cpp), so every run of a commit gives the same
#                                          verdict
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz
CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
common=(-timeout=10 -rss_limit_mb=1024 -max_len=262144 -artifact_prefix="$build/" -print_final_stats=1)
if [ "${1:-}" = "--ci" ]; then
  what="10^5 mutants of seed 1"
  set +e
  ASAN_OPTIONS=detect_leaks=1 "$build/save_decoder_mutate" 1 100000 "$build" fuzz/corpus fuzz/regressions
  status=$?
  set -e
else
  seconds=${1:-60}
  jobs=${2:-1}
  what="${seconds} s"
  # More seeds: files written by the platform's formatter, through the Mono peer.
  if command -v mcs >/dev/null && command -v mono >/dev/null; then
    mcs -nologo -out:"$build/CoffeeShop.exe" tests/engine/serialization/interop/SaveInterop.cs
    mono "$build/CoffeeShop.exe" write "$work" >/dev/null
    rm -f "$work"/*.json
  else
    echo "fuzz.sh: mono not found, fuzzing from the checked-in inputs only" >&2
  fi
  fork=()
  [ "$jobs" -gt 1 ] && fork=(-fork="$jobs")
  set +e
  ASAN_OPTIONS=detect_leaks=1 "$build/save_decoder_fuzz" "$work" fuzz/corpus fuzz/regressions \
    -max_total_time="$seconds" "${fork[@]}" "${common[@]}" 2>&1 | tail -25
  status=${PIPESTATUS[0]}
  set -e
fi
if [ "$status" -ne 0 ]; then
  echo "fuzz.sh: the fuzzer found a problem (exit $status); reproducer in $build/ (add it to fuzz/regressions)" >&2
  exit "$status"
fi
echo "fuzz.sh: no crash, hang, leak or broken round trip in $what"
