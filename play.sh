#!/usr/bin/env bash
# Plays the game: a window when there is a display, otherwise a headless autopilot run with a summary.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh build
preset=release
[ -f build/$preset/build.ninja ] || cmake --preset $preset >/dev/null
cmake --build --preset $preset --target coffee-shop >/dev/null
exe=build/$preset/app/coffee-shop
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  exec "$exe"
fi
if [ $# -eq 0 ]; then
  exec "$exe" --headless --minutes 10 --seed 1 --autopilot
fi
exec "$exe" "$@"
