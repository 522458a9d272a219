#!/usr/bin/env bash
# A recorded run replays to the event log it gave when it was recorded: the busiest stage (a copy kept
# here, so tuning the shipped stages does not touch it) is cleared from a recording of the bot's input,
# through the result card and the save, and the log must match the stored one line for line. A second
# replay draws frames now and then and checks every remembered world look-up against a fresh scan, and
# a third draws its frames as a window does: drawing, culling and look-up caches change nothing a run
# computes, and a frame drawn again only where it changed is the frame drawn whole.
# After a change that is meant to change the game's behaviour, write the stored files again with
#   bash tests/run/recorded_run.sh build/stretchcar . --update
# and say in the commit why the log changed.
set -euo pipefail
source "$(dirname "$0")/lib/work.sh"
start_work "$@"
runs="$src/tests/data/runs"
frames=3600
common=(--headless --assets "$src/assets" --stage "$runs/BusyStage.json")

if [ "${3:-}" = "--update" ]; then
  "$bin" "${common[@]}" --frames $frames --autoplay --data-dir "$work/rec" --record "$runs/BusyStage.input.jsonl" --events "$runs/BusyStage.events.jsonl"
  echo "recorded_run: wrote $(wc -l < "$runs/BusyStage.input.jsonl") input lines and $(wc -l < "$runs/BusyStage.events.jsonl") event lines"
  exit 0
fi

"$bin" "${common[@]}" --frames $frames --data-dir "$work/a" --input "$runs/BusyStage.input.jsonl" --events "$work/a.jsonl"
if ! diff "$runs/BusyStage.events.jsonl" "$work/a.jsonl" > "$work/diff"; then
  echo "recorded_run: the replay's event log differs from the recorded one (first differences below)." >&2
  head -20 "$work/diff" >&2
  echo "If the game is meant to behave differently now: bash tests/run/recorded_run.sh BIN SRC --update" >&2
  exit 1
fi
STRETCHCAR_CHECK_LOOKUPS=1 "$bin" "${common[@]}" --frames $frames --data-dir "$work/b" --input "$runs/BusyStage.input.jsonl" \
  --events "$work/b.jsonl" --screenshot-every 157 --screenshot-dir "$work/shots"
if ! diff "$runs/BusyStage.events.jsonl" "$work/b.jsonl" > "$work/diff"; then
  echo "recorded_run: a replay that draws frames and checks its look-ups gives another event log:" >&2
  head -20 "$work/diff" >&2
  exit 1
fi
# The window's way of drawing: every frame kept, and one that changes in one place drawn again only
# there. Each such frame is checked against the frame drawn whole (a difference stops the run), through
# the title, the play and the stroke drawn in stopped time.
checked=800
STRETCHCAR_CHECK_FRAMES=1 "$bin" "${common[@]}" --frames $checked --data-dir "$work/c" --input "$runs/BusyStage.input.jsonl" \
  --events "$work/c.jsonl"
if ! diff <(awk -F'[:,]' -v n=$checked '$2 <= n' "$runs/BusyStage.events.jsonl") "$work/c.jsonl" > "$work/diff"; then
  echo "recorded_run: a replay drawing as a window does gives another event log:" >&2
  head -20 "$work/diff" >&2
  exit 1
fi
# The run is the one meant: the stage is cleared and the save after it is written.
grep -q '"notice":"level_completed"' "$work/a.jsonl" || { echo "recorded_run: the stage was not cleared" >&2; exit 1; }
grep -q '"event":"save","stage":2' "$work/a.jsonl" || { echo "recorded_run: no save after the clear" >&2; exit 1; }
[ "$(ls "$work/shots" | wc -l)" -ge 20 ] || { echo "recorded_run: the drawing replay wrote too few pictures" >&2; exit 1; }
echo "recorded_run: $(wc -l < "$work/a.jsonl") event lines as recorded"
