#!/usr/bin/env bash
# Every stage's stored solution clears it with every car (the twelve skins differ in power and wheels)
# on a 60 fps and on a 30 fps device: the stroke-family tool draws the stages' own solution strokes
# (--solutions) in seeded trials per stage, each with its own player reaction times, and every trial
# must clear. Prints what it checked and the stage/skin/frame-rate triples that do not clear, and exits
# 1 if there are any.
#
#     bash tools/stagegen/skin_check.sh [build/stretchcar] [repository root] [trials per stage and car]
#
# Trials default to 6; the tool is deterministic (the same trial always plays the same), so more
# trials only try more reaction times. SKIN_CHECK_JOBS sets the worker count (default: half the cores).
set -euo pipefail
bin="${1:-build/stretchcar}"
root="${2:-.}"
trials="${3:-6}"
tool="$(dirname "$bin")/tools/strokefamily/stroke_family"
if [[ ! -x "$tool" ]]; then
  echo "skin_check: $tool is not built; skipped" >&2
  exit 77
fi
count=$(ls "$root"/assets/Stages/Stage[0-9][0-9].json | wc -l)
stages=$(seq -s, 1 "$count")
jobs="${SKIN_CHECK_JOBS:-$(( $(nproc) > 2 ? $(nproc) / 2 : 1 ))}"
cars=$(ls "$root"/assets/Cars/Car[0-9][0-9].json | wc -l)
status=0
failures=0
# Exact sixtieths and thirtieths, the game's own frames.
for frame in 0.016666666666666666 0.03333333333333333; do
  fps=$([[ $frame == 0.016666666666666666 ]] && echo 60 || echo 30)
  for skin in $(seq 1 "$cars"); do
    table="$("$tool" --solutions --strokes "$trials" --skin "$skin" --frame-time "$frame" --jobs "$jobs" --stages "$stages" 2>&1)" || {
      echo "skin_check: skin $skin at $fps fps: the tool failed:" >&2
      echo "$table" >&2
      status=1
      continue
    }
    # The table's rows: | stage | played | cleared | failed | left waiting | crashed | skipped | ...;
    # every trial must clear. With the stored solutions drawn everywhere, a trial is "skipped" only when
    # the stage ended (the car failed) before the slow area the trial was to watch: an earlier solution
    # failed, so it counts as a trial that did not clear.
    bad="$(awk -F'|' '/^\| [0-9]/ { s = $2; p = $3; c = $4; k = $8; gsub(/ /, "", s); gsub(/ /, "", p); gsub(/ /, "", c);
                        gsub(/ /, "", k); n = p + k; cleared = (c + 0) * p / 100;
                        if (c != "100.0%" || p == 0 || k > 0)
                          printf " stage %s (%d of %d cleared, %d of them failing before the area watched);", s, cleared + 0.5, n, k }' <<< "$table")"
    rows="$(grep -c '^| [0-9]' <<< "$table" || true)"
    if [[ "$rows" -ne "$count" ]]; then
      echo "skin_check: skin $skin at $fps fps: $rows stages reported, not $count:" >&2
      echo "$table" >&2
      status=1
    elif [[ -n "$bad" ]]; then
      echo "skin_check: skin $skin at $fps fps, solutions that do not always clear:$bad" >&2
      failures=$(( failures + $(grep -o 'stage' <<< "$bad" | wc -l) ))
      status=1
    fi
  done
done
echo "skin_check: $count stages x $cars cars x 60 and 30 fps x $trials trials: $failures stage/car/frame-rate triples do not always clear"
exit $status
