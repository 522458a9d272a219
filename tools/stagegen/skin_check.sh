#!/usr/bin/env bash
# Every stage's stored solution clears it with every car (the twelve skins differ in power and wheels)
# on a 60 fps and on a 30 fps device: the stroke-family tool draws the stages' own solution strokes
# (--solutions) in six seeded trials per stage, each with its own player reaction times, and every
# trial must clear. Prints the stage/skin/frame-rate pairs that do not, and exits 1 if there are any.
#
#     bash tools/stagegen/skin_check.sh [build/stretchcar] [repository root]
#
# About 25 s on 15 cores. Not yet a test in tests/run: the bounce-pad stages (13, 14, 21, 32, 35) still
# fail with some cars; once they are tuned it belongs there.
set -euo pipefail
bin="${1:-build/stretchcar}"
root="${2:-.}"
tool="$(dirname "$bin")/tools/strokefamily/stroke_family"
if [[ ! -x "$tool" ]]; then
  echo "skin_check: $tool is not built; skipped" >&2
  exit 77
fi
stages=$(seq -s, 1 36)
jobs=$(( $(nproc) > 2 ? $(nproc) / 2 : 1 ))
cars=$(ls "$root"/assets/Cars/Car[0-9][0-9].json | wc -l)
status=0
# Exact sixtieths and thirtieths, the game's own frames.
for frame in 0.016666666666666666 0.03333333333333333; do
  for skin in $(seq 1 "$cars"); do
    table="$("$tool" --solutions --strokes 6 --skin "$skin" --frame-time "$frame" --jobs "$jobs" --stages "$stages" 2>&1)"
    # The table's rows: | stage | played | cleared | ...; every played trial must clear.
    bad="$(awk -F'|' '/^\| [0-9]/ { gsub(/ /, "", $4); if ($4 != "100.0%") print "stage" $2 "cleared " $4 ";" }' <<< "$table")"
    rows="$(grep -c '^| [0-9]' <<< "$table" || true)"
    if [[ "$rows" -ne 36 ]]; then
      echo "skin_check: skin $skin at $frame s a frame: $rows stages reported, not 36:" >&2
      echo "$table" >&2
      status=1
    elif [[ -n "$bad" ]]; then
      echo "skin_check: skin $skin at $frame s a frame, solutions that do not always clear:" $bad >&2
      status=1
    fi
  done
done
exit $status
