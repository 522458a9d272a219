#!/usr/bin/env bash
# The proof that the catalogue stages are puzzles every car can solve, in one run:
#   - stroke_check.py --most 17 --lines: every stage's own solution clears it, none clears without a
#     stroke, no one shape of the fixed family clears more than 17 stages, and from stage 3 on no
#     straight line (4 to 20 units, flat or rising or falling at up to 45 degrees) and no tap clears
#     any stage;
#   - skin_check.sh: every stored solution clears with every car (the twelve skins) at 60 and 30 fps,
#     in 4 trials of different reaction times per stage and car (the stroke-family tool plays a trial
#     alike every time, so more trials only try more reaction times).
# Both run to the end, so one run names everything that fails; exits 1 if anything does. About 5
# CPU-minutes; run.stage_puzzles runs it once the stages pass it.
#
#     bash tools/stagegen/stage_proof.sh [build/stretchcar] [repository root] [jobs]
set -uo pipefail
bin="${1:-build/stretchcar}"
src="${2:-.}"
jobs="${3:-$(( $(nproc) > 2 ? $(nproc) / 2 : 1 ))}"
status=0
python3 "$src/tools/stagegen/stroke_check.py" --bin "$bin" --jobs "$jobs" --most 17 --lines || status=1
SKIN_CHECK_JOBS="$jobs" bash "$src/tools/stagegen/skin_check.sh" "$bin" "$src" 4
case $? in
  0) ;;
  77) echo "stage_proof: the stroke-family tool is not built: the cars were not checked" >&2; status=1 ;;
  *) status=1 ;;
esac
if [[ $status -eq 0 ]]; then
  echo "stage_proof: every stage is a puzzle no straight line or tap solves, and every car clears every solution"
else
  echo "stage_proof: not proven (the lines above say what fails)" >&2
fi
exit $status
