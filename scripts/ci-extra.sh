#!/usr/bin/env bash
# Extra CI stages run by .ci/run after the sanitizer tests.
set -euo pipefail
cd "$(dirname "$0")/.."
# Bounded fuzzing of the save decoder; fails on any crash, hang or leak.
scripts/fuzz.sh 60
