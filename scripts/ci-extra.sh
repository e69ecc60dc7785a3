#!/usr/bin/env bash
# Extra CI stages run by .ci/run after the sanitizer tests.
set -euo pipefail
cd "$(dirname "$0")/.."
# Includes run one way: no loop between the folders of game/, framework/ or engine/, nothing upward.
scripts/check-cycles.sh

# Fuzzing of the save decoder with a fixed seed over the checked-in inputs (the same verdict on every run);
# fails on any crash, hang, leak or broken round trip. `scripts/fuzz.sh SECONDS` is the long run.
scripts/fuzz.sh --ci

# Smoke run of the game itself (the build test.sh made): a short headless autopilot must earn money,
# and a screenshot of the window after a few seconds must not be blank.
exe=build/test/app/coffee-shop
smoke=$(mktemp -d)
trap 'rm -rf "$smoke"' EXIT
summary=$("$exe" --headless --minutes 1 --seed 1 --autopilot --data-dir "$smoke/data")
echo "$summary"
earned=$(printf '%s' "$summary" | grep -o '"moneyEarned":[0-9]*' | cut -d: -f2)
[ "${earned:-0}" -gt 0 ] || { echo "smoke: the autopilot earned no money"; exit 1; }
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --screenshot "$smoke/shot.png" --seconds 5 --autopilot \
    --data-dir "$smoke/shot-data"
else
  SDL_VIDEODRIVER=offscreen "$exe" --screenshot "$smoke/shot.png" --seconds 5 --autopilot --data-dir "$smoke/shot-data"
fi
test -s "$smoke/shot.png" || { echo "smoke: no screenshot written"; exit 1; }

# Pacing: a small balancing lab (16 seeded autopilot runs of 10 minutes) must meet the targets the shop is
# tuned to, for its median run and for at least 90% of runs; the table of runs goes to the log.
"$exe" balance --runs 16 --minutes 10 --check-pacing --jobs "$(nproc)"
