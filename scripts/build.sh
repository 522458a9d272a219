#!/usr/bin/env bash
# Configures and builds the project into build/ (Release with debug info).
# In CI (CI=true) warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRETCHCAR_WERROR=$werror "$@" >/dev/null
cmake --build build -j"$(nproc)"
