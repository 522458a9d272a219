#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs every test there, the headless runs of the executable included (among them a whole
# autoplay of every stage). Any report fails: ASan stops at the first error, undefined behaviour is
# never recovered from, and leaks count. Only what the tests need is built (no benchmarks, no tools
# but the desktop icon's, which the install tests need and which runs during the build), without debug
# information, at -O1 (the shortest build plus run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g0 $sanitize" -DCMAKE_C_FLAGS="-O1 -g0 $sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DSTRETCHCAR_BENCH=OFF -DSTRETCHCAR_WERROR=OFF >/dev/null
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
cmake --build build-asan -j"$(nproc)" --target stretchcar stretchcar_tests appicon
cd build-asan
ctest --output-on-failure -j"$(nproc)" --timeout 1500
