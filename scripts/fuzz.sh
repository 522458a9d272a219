#!/usr/bin/env bash
# A bounded fuzzing run of the content loader (stage files, templates, scenes made live and stepped
# through the physics) under AddressSanitizer and UndefinedBehaviorSanitizer, as CI's sanitizer step
# runs it: the libFuzzer target is built with clang into build-fuzz/ and run for SECONDS (default 90)
# from its seeds (fuzz/seeds/content_loader) with a dictionary of the content format's words
# (fuzz/content_loader.dict). Any crash, sanitizer report, leak, input slower than 30 s or past 2 GB
# fails the script, which prints the report and where the input that did it was kept: fix the fault
# and put that input among the seeds (the ordinary build replays them as the test fuzz.content_loader).
# Usage: bash scripts/fuzz.sh [SECONDS]   (JOBS sets the build's parallelism; default: processors)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-90}"
bash scripts/deps.sh
runs="build-fuzz/runs/ci"
rm -rf "$runs"
mkdir -p "$runs/corpus" "$runs/crashes"
{ CC=clang CXX=clang++ cmake -S . -B build-fuzz -DSTRETCHCAR_FUZZ=ON -DSTRETCHCAR_TESTS=OFF -DSTRETCHCAR_BENCH=OFF \
    -DSTRETCHCAR_WERROR=OFF && cmake --build build-fuzz -j"${JOBS:-$(nproc)}" --target fuzz_content_loader; } \
  >"$runs/build.log" 2>&1 || { tail -40 "$runs/build.log"; echo "fuzz.sh: the fuzz target did not build" >&2; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
status=0
# New inputs go to a corpus of this run's own; the seeds are only read.
./build-fuzz/fuzz/fuzz_content_loader "$runs/corpus" fuzz/seeds/content_loader -dict=fuzz/content_loader.dict \
  -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$runs/crashes/" >"$runs/log" 2>&1 || status=$?
execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$runs/log" | grep -o '[0-9]*$' || echo "?")
found=$(find "$runs/crashes" -type f | wc -l)
echo "fuzz_content_loader: ${seconds} s, $execs inputs run, $found failing inputs"
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
  grep -v '^#[0-9]' "$runs/log" | tail -60
  find "$runs/crashes" -type f -exec echo "failing input kept: {}" \;
  exit 1
fi
