#!/usr/bin/env bash
# Configures and builds the project into build/ (Release with debug info).
# In CI (CI=true) warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
werror=OFF
extra=()
if [ "${CI:-}" = "true" ]; then
  werror=ON
  # CI needs no debug information; leaving it out keeps a 2-core build short.
  extra+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRETCHCAR_WERROR=$werror "${extra[@]}" "$@" >/dev/null
cmake --build build -j"$(nproc)"
