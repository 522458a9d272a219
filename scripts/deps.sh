#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need, when any are missing.
# (chrony and faketime serve the clock-check tests: a time server on loopback, a shifted game clock;
# desktop-file-utils and appstream check the desktop entry and the metainfo;
# xvfb and xdotool the window tests: a display of their own, keys pressed on it;
# python3 the stage generator and its check;
# clang and libclang-rt-dev, which carries clang's libFuzzer, the fuzzing run of scripts/fuzz.sh.)
# With --package, also what scripts/package.sh needs to build and check the Debian package.
# With --window, also what the windowed benchmarks run under when there is no display
# (a virtual X server, Mesa's software GL, a timer that reports peak memory).
# With --window-tools, the virtual X server and the tools scripts/shots.sh drives a real window with.
# Safe to run again: it does nothing when everything is there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libbox2d-dev libopenal-dev
  nettle-dev zlib1g-dev libsqlite3-dev
  nlohmann-json3-dev libpugixml-dev libglm-dev libstb-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvorbis-dev libjpeg62-turbo-dev
  chrony faketime
  desktop-file-utils appstream
  xvfb xdotool
  python3
  clang libclang-rt-dev
)
if [ "${1:-}" = "--package" ]; then
  PACKAGES+=(dpkg-dev lintian fonts-dejavu-core mmdebstrap)
fi
if [ "${1:-}" = "--window" ]; then
  PACKAGES+=(xvfb libgl1-mesa-dri time)
fi
if [ "${1:-}" = "--window-tools" ]; then
  PACKAGES+=(xvfb xdotool x11-apps)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
