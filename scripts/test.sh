#!/usr/bin/env bash
# Builds the game and runs every test (unit tests, headless runs of the game).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 600
