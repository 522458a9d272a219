#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for SECONDS (default 180), all at
# once (JOBS sets the build's parallelism), with the seeds in fuzz/seeds/. Corpora, logs and any crash inputs land in build-fuzz/runs/.
# Usage: bash fuzz/run.sh [SECONDS] [target ...]
#   (targets: save_string storage_file master_table infinite_float ntp_packet audio_decoder image content_loader stage_code)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(save_string storage_file master_table infinite_float ntp_packet audio_decoder image content_loader stage_code)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DSTRETCHCAR_FUZZ=ON -DSTRETCHCAR_TESTS=OFF -DSTRETCHCAR_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"${JOBS:-$(nproc)}" $(printf -- '--target fuzz_%s ' "${targets[@]}")
mkdir -p build-fuzz/runs
# Leaks inside system libraries that the game cannot free are the ones the sanitizer build ignores too.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/runs/corpus_$t" "build-fuzz/runs/art_$t"
  ./build-fuzz/fuzz/fuzz_"$t" "build-fuzz/runs/corpus_$t" "fuzz/seeds/$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/runs/art_$t/" >"build-fuzz/runs/$t.log" 2>&1 &
done
wait || true
status=0
for t in "${targets[@]}"; do
  runs=$(grep -o 'number_of_executed_units: [0-9]*' "build-fuzz/runs/$t.log" | grep -o '[0-9]*$' || echo "?")
  crashes=$(find "build-fuzz/runs/art_$t" -type f | wc -l)
  echo "fuzz_$t: $runs executions, $crashes crash inputs"
  [ "$crashes" -eq 0 ] || status=1
done
exit $status
