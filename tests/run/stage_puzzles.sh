#!/usr/bin/env bash
# The shipped stages are what their generator writes, and they stay puzzles: every stage's own
# solution clears it, none clears without a stroke, and no one stroke shape of the fixed family
# (flat runs, rises then flats, arcs, ramps) clears more than 17 of the 36 (under half), no straight
# line or tap clears any from stage 3 on, and every car clears every stored solution at 60 and 30 fps.
# Labels: content
set -euo pipefail
bin="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
STAGES_OUT="$work/stages" python3 "$src/tools/stagegen/make_stages.py" > /dev/null
for f in "$work"/stages/*.json; do
  if ! cmp -s "$f" "$src/assets/Stages/$(basename "$f")"; then
    echo "stage_puzzles: assets/Stages/$(basename "$f") is not what tools/stagegen/make_stages.py writes;" \
         "run it and check the stages in with their source" >&2
    exit 1
  fi
done
# Half the processors beside the other tests; on a machine of two or fewer, all of them (ctest starts
# the content checks first, and this one outlasts everything else there).
jobs=$(( $(nproc) > 2 ? $(nproc) / 2 : $(nproc) ))
bash "$src/tools/stagegen/stage_proof.sh" "$bin" "$src" "$jobs"
