#!/usr/bin/env bash
# A stage's link (--stage-link CODE, what the web page passes for …/#stage=CODE): the stage is kept in
# My stages, once however often the link is opened, and played with a way back to My stages; a bad link
# opens My stages saying why, keeps nothing and ends nothing.
set -euo pipefail
bin="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
code=$("$bin" --share-code "$src/assets/Stages/Stage02.json")
for run in 1 2; do
  "$bin" --headless --frames 60 --stage-link "$code" --data-dir "$tmp/d" --events "$tmp/e$run.jsonl"
  grep -q '"event":"test_play"' "$tmp/e$run.jsonl" || { echo "run $run: the link's stage was not played"; exit 1; }
  grep -q '"state":"Title"' "$tmp/e$run.jsonl" || { echo "run $run: the game did not reach the title"; exit 1; }
done
[ "$(ls "$tmp/d/stages")" = "Received 1.json" ] || { echo "kept: $(ls "$tmp/d/stages")"; exit 1; }
# BACK (the button over the game, at the top right) returns to My stages.
printf '{"frame": 40, "type": "down", "x": 402, "y": 548}\n{"frame": 41, "type": "up", "x": 402, "y": 548}\n' > "$tmp/back.jsonl"
"$bin" --headless --frames 80 --stage-link "$code" --data-dir "$tmp/d" --input "$tmp/back.jsonl" --events "$tmp/e3.jsonl"
grep -q '"scene":"MyStages"' "$tmp/e3.jsonl" || { echo "BACK did not go to My stages"; exit 1; }
# A bad link.
"$bin" --headless --frames 30 --stage-link "1${code:10:40}" --data-dir "$tmp/bad" --events "$tmp/e4.jsonl" 2>"$tmp/err"
grep -q '"scene":"MyStages"' "$tmp/e4.jsonl" || { echo "a bad link did not open My stages"; exit 1; }
grep -q "share code" "$tmp/err" || { echo "a bad link said: $(cat "$tmp/err")"; exit 1; }
[ -z "$(ls "$tmp/bad/stages" 2>/dev/null)" ] || { echo "a bad link kept a stage"; exit 1; }
echo "stage_link: a link's stage is kept once and played; a bad link keeps nothing"
