#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Sourced or run by test.sh and play.sh.
# Usage: scripts/deps.sh [build|all]
set -euo pipefail

BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev libbullet-dev librecast-dev nlohmann-json3-dev libcli11-dev
  libsdl2-dev libimgui-dev libstb-dev libtweeny-dev
  fonts-dejavu-core clang clang-format libclang-rt-14-dev
)
TEST_PACKAGES=(
  xvfb xauth libgl1-mesa-dri mesa-utils gnuplot-nox
  mono-mcs mono-runtime
)

wanted=("${BUILD_PACKAGES[@]}")
[ "${1:-all}" = all ] && wanted+=("${TEST_PACKAGES[@]}")

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y -q --no-install-recommends "${missing[@]}" >/tmp/coffee-shop-apt.log 2>&1; then
  apt-get update -q >>/tmp/coffee-shop-apt.log 2>&1
  apt-get install -y -q --no-install-recommends "${missing[@]}" >>/tmp/coffee-shop-apt.log 2>&1 ||
    { tail -20 /tmp/coffee-shop-apt.log >&2; exit 1; }
fi
