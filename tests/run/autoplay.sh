#!/usr/bin/env bash
# The bot clears every shipped stage in order through the real game scene, with a save after each,
# and two runs give the same event log. The second run draws some frames (screenshots) and checks
# every remembered world look-up against a fresh scan: what a run computes depends on neither.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
frames=32000
"$bin" --headless --autoplay --frames $frames --data-dir "$tmp/d1" --events "$tmp/a.jsonl"
STRETCHCAR_CHECK_LOOKUPS=1 "$bin" --headless --autoplay --frames $frames --data-dir "$tmp/d2" --events "$tmp/b.jsonl" \
  --screenshot-every 1999 --screenshot-dir "$tmp/shots"
cmp "$tmp/a.jsonl" "$tmp/b.jsonl"
completed=$(grep -o '"notice":"level_completed","stage":[0-9]*' "$tmp/a.jsonl" | grep -o '[0-9]*$' | head -12 | tr '\n' ' ')
if [ "$completed" != "1 2 3 4 5 6 7 8 9 10 11 12 " ]; then
  echo "stages completed in this order: $completed"
  exit 1
fi
# A save after each clear: the saved stage numbers run 2, 3, ... 13.
saved=$(grep -o '"event":"save","stage":[0-9]*' "$tmp/a.jsonl" | grep -o '[0-9]*$' | head -12 | tr '\n' ' ')
if [ "$saved" != "2 3 4 5 6 7 8 9 10 11 12 13 " ]; then
  echo "saves: $saved"
  exit 1
fi
echo "autoplay: 12 stages cleared in order, $(grep -c '"level_failed"' "$tmp/a.jsonl" || true) failures"
