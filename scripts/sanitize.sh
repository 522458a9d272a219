#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UndefinedBehaviorSanitizer (float-to-integer
# overflow included) into build-asan/ and runs the tests there, the headless runs of the executable
# included (among them a whole autoplay of every stage and the recorded replays, but not the checks of
# the shipped content, labelled content, which the ordinary build runs) and the fuzz seeds.
# Any report fails: ASan stops at the first error, undefined behaviour is never recovered from, and
# leaks count. Only what the tests need is built (no benchmarks, no tools but the desktop icon's, which
# the install tests need and which runs during the build), without debug information, at -O1 (the
# shortest build plus run).
# Usage: bash scripts/sanitize.sh [--quick]
#   --quick (what CI runs): of the unit tests only those of what reads outside input — content files,
#   sounds, pictures, saves, settings, recordings, time-server replies — which halves the build; the
#   headless runs and the fuzz seeds run all the same.
# JOBS sets the build's and the tests' parallelism (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
quick=""
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    *) echo "usage: bash scripts/sanitize.sh [--quick]" >&2; exit 2 ;;
  esac
done
jobs="${JOBS:-$(nproc)}"
bash scripts/deps.sh
selection=all
if [ -n "$quick" ]; then
  # The unit tests labelled outside-input, and those under tests/persistence (tests/CMakeLists.txt).
  selection=outside-input
fi
sanitize="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g0 $sanitize" -DCMAKE_C_FLAGS="-O1 -g0 $sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DSTRETCHCAR_BENCH=OFF -DSTRETCHCAR_WERROR=OFF \
  -DSTRETCHCAR_TEST_SELECTION=$selection -DSTRETCHCAR_TEST_SOURCES= >/dev/null
# verify_asan_link_order: the clock tests run the game under faketime, whose preloaded library comes
# before the sanitizer's.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:verify_asan_link_order=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# Every fuzz target's seed replay (one per fuzz/fuzz_NAME.cpp, as tests/CMakeLists.txt makes them).
replays=()
for f in fuzz/fuzz_*.cpp; do name="$(basename "$f" .cpp)"; replays+=("fuzz_replay_${name#fuzz_}"); done
cmake --build build-asan -j"$jobs" --target stretchcar stretchcar_tests appicon "${replays[@]}"
cd build-asan
# The checks of the shipped content (label content: every stage's solutions at every frame rate, the
# stroke families) prove the same here as in the ordinary build and are the slowest runs under the
# sanitizers, so they are left to it; the whole autoplay of every stage still runs here.
ctest --output-on-failure -j"$jobs" --timeout 1500 -LE content
bash ../scripts/fuzz.sh
