#!/usr/bin/env bash
# The stage editor driven by input, as a player's finger drives it: an edit recorded as input (palette
# taps, a placement dragged along, a save, a coin placed and undone) writes a stage file that --stage
# plays; replaying the recording of that run writes the same file; the title's MAKE button opens the
# player's own stages (My stages), whose NEW opens the editor on a new stage kept in the save folder and
# whose DEL (tapped twice) deletes it; two fingers pinch and pan the view; and a shipped stage opened and saved unchanged is still cleared by
# the bot.
# Screen 450 x 800: the canvas (750 x 1334) is drawn at 0.6 pixels per unit; y counts from the bottom.
set -euo pipefail
bin="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
tap() { printf '{"frame": %d, "type": "down", "x": %s, "y": %s}\n{"frame": %d, "type": "up", "x": %s, "y": %s}\n' "$1" "$2" "$3" $(($1 + 1)) "$2" "$3"; }
WALL="197 94"; COIN="197 38"; SAVE="401 761"; UNDO="139 761"; BACK="52 761"; MAKE="402 548"
NEW="293 761"; ROW1_DEL="402 635"
{
  tap 40 $WALL
  printf '{"frame": 50, "type": "down", "x": 300, "y": 400}\n{"frame": 52, "type": "move", "x": 320, "y": 400}\n'
  printf '{"frame": 54, "type": "move", "x": 340, "y": 400}\n{"frame": 56, "type": "up", "x": 340, "y": 400}\n'
  tap 70 $COIN
  tap 80 150 500
  tap 90 $UNDO
  tap 100 $SAVE
} > "$tmp/edit.jsonl"
"$bin" --headless --frames 120 --edit "$tmp/made.json" --input "$tmp/edit.jsonl" --record "$tmp/recorded.jsonl" \
  --data-dir "$tmp/d1" --events "$tmp/e1.jsonl"
[ -f "$tmp/made.json" ] || { echo "the edit saved no stage file"; exit 1; }
grep -q '"Wall01"' "$tmp/made.json" || { echo "the wall placed by input is not in the stage"; exit 1; }
if grep -q '"Coin01"' "$tmp/made.json"; then echo "the undone coin is still in the stage"; exit 1; fi
# The recording of that run drives a second editor to the same file.
"$bin" --headless --frames 120 --edit "$tmp/again.json" --input "$tmp/recorded.jsonl" --data-dir "$tmp/d2"
sed 's/"again"/"made"/' "$tmp/again.json" | cmp - "$tmp/made.json" || { echo "the replayed edit wrote another stage"; exit 1; }
# The made stage plays.
"$bin" --headless --frames 200 --stage "$tmp/made.json" --data-dir "$tmp/d3" --events "$tmp/e3.jsonl"
grep -q '"state":"Title"' "$tmp/e3.jsonl" || { echo "the made stage did not reach the title"; exit 1; }

# Two fingers pinch and pan together: they come down 50 pixels apart around (150, 500) and end 100
# apart around (100, 600), in two steps. The view zooms in twice (size 9 to 4.5) and the stage stays
# under the fingers: the world point under their first midpoint ends under their last one. The view the
# editor settles on is its editor_view event; the picture at the end shows it.
finger() { printf '{"frame": %d, "type": "%s", "x": %s, "y": %s, "pointer": %d}\n' "$1" "$2" "$3" "$4" "$5" | sed 's/, "pointer": 0//'; }
{
  finger 20 down 125 500 0; finger 21 down 175 500 1
  finger 24 move 100 550 0; finger 24 move 175 550 1
  finger 28 move 50 600 0; finger 28 move 150 600 1
  finger 32 up 150 600 1; finger 33 up 50 600 0
} > "$tmp/pinch.jsonl"
rm -rf "$tmp/pic"
"$bin" --headless --frames 40 --edit "$tmp/pinch.json" --input "$tmp/pinch.jsonl" --data-dir "$tmp/d7" --events "$tmp/e7.jsonl" \
  --screenshot-every 40 --screenshot-dir "$tmp/pic"
python3 - "$tmp/e7.jsonl" <<'PY'
import json, sys
views = [e for e in map(json.loads, open(sys.argv[1])) if e["event"] == "editor_view"]
assert len(views) == 2, f"the view was told {len(views)} times: {views}"
(before, after) = views
# Screen 450 x 800, y up; world units per pixel: 2 * size / 800.
def world(v, sx, sy):
    k = 2 * v["size"] / 800
    return (v["x"] + (sx - 225) * k, v["y"] + (sy - 400) * k)
assert abs(after["size"] - before["size"] / 2) < 1e-3, f"zoom: {before} -> {after}"
held, now = world(before, 150, 500), world(after, 100, 600)
assert max(abs(held[0] - now[0]), abs(held[1] - now[1])) < 0.02, f"the stage slid under the fingers: {held} is now under them at {now}"
PY
[ -n "$(ls "$tmp/pic")" ] || { echo "no picture of the pinched view"; exit 1; }

# MAKE on the title: My stages; NEW there makes a stage of the player's own; the editor's BACK keeps it in
# the save folder and goes back to My stages.
{ tap 40 $MAKE; tap 60 $NEW; tap 80 $COIN; tap 90 150 500; tap 100 $BACK; } > "$tmp/make.jsonl"
"$bin" --headless --frames 140 --input "$tmp/make.jsonl" --data-dir "$tmp/d4" --events "$tmp/e4.jsonl"
scenes=$(grep -o '"scene":"[A-Za-z]*"' "$tmp/e4.jsonl" | tr '\n' ' ')
[ "$scenes" = '"scene":"Main" "scene":"MyStages" "scene":"Editor" "scene":"MyStages" ' ] || { echo "scenes: $scenes"; exit 1; }
[ -f "$tmp/d4/stages/Stage 1.json" ] || { echo "the made stage is not in the save folder: $(ls -R "$tmp/d4")"; exit 1; }
grep -q '"Coin01"' "$tmp/d4/stages/Stage 1.json" || { echo "the made stage lacks its coin"; exit 1; }
# DEL asks once more; the second tap deletes.
{ tap 40 $MAKE; tap 60 $ROW1_DEL; tap 70 $ROW1_DEL; } > "$tmp/delete.jsonl"
"$bin" --headless --frames 90 --input "$tmp/delete.jsonl" --data-dir "$tmp/d4" --events "$tmp/e5.jsonl"
grep -q '"event":"stage_deleted"' "$tmp/e5.jsonl" || { echo "DEL deleted nothing"; exit 1; }
[ ! -f "$tmp/d4/stages/Stage 1.json" ] || { echo "the deleted stage is still there"; exit 1; }

# A shipped stage opened and saved as it is still plays to its goal.
cp "$src/assets/Stages/Stage05.json" "$tmp/shipped.json"
tap 40 $SAVE > "$tmp/save.jsonl"
"$bin" --headless --frames 60 --edit "$tmp/shipped.json" --input "$tmp/save.jsonl" --data-dir "$tmp/d5"
"$bin" --headless --autoplay --frames 3000 --stage "$tmp/shipped.json" --data-dir "$tmp/d6" --events "$tmp/e6.jsonl"
grep -q '"notice":"level_completed"' "$tmp/e6.jsonl" || { echo "the bot did not clear the re-saved Stage05"; exit 1; }
echo "editor_input: an edit by input saved a stage that plays; MAKE keeps a stage in the save folder"
