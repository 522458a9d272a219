#!/usr/bin/env bash
# Test play from the editor, by input as a player does it: a slow area and a wall placed, PLAY, the
# start tapped, a stroke over the wall drawn in the slow area, the goal, the result's button, and back
# in the editor as it was left. The clear stores the stroke as the slow area's solution; the stage can
# then be shared (before the clear it cannot), the play tells where its stroke is drawn (draw_area), and the bot clears the saved stage and its share code
# with that stored solution alone. The run is found out in passes: each pass adds the next input at
# the frame the one before showed it is due (headless runs repeat frame for frame).
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
# KEEP=1 keeps the run's files (named on the last line) for a look.
trap '[ -n "${KEEP:-}" ] && echo "files kept in $tmp" || rm -rf "$tmp"' EXIT
tap() { printf '{"frame": %d, "type": "down", "x": %s, "y": %s}\n{"frame": %d, "type": "up", "x": %s, "y": %s}\n' "$1" "$2" "$3" $(($1 + 1)) "$2" "$3"; }
# Canvas buttons on a 450 x 800 screen (0.6 pixels per canvas unit, y from the bottom).
ZOOM_OUT="356 701"; SLOW="253 38"; WALL="197 94"; PLAY="200 701"; SHARE="283 701"; SAVE="401 761"
# How the bot draws Stage01's stroke over its wall (the same wall height as here) on the drawing area,
# and where it presses the result's button: taken from a recording of it.
"$bin" --headless --autoplay --frames 1400 --data-dir "$tmp/bot" --record "$tmp/bot.jsonl" --events "$tmp/bot-events.jsonl"
python3 - "$tmp/bot.jsonl" "$tmp" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if '"frame"' in l and '"dt"' not in l]
pointer = [l for l in lines if l["type"] in ("down", "move", "up")]
# The second press is the stroke (the first is the title's start); the last press is the result's button.
downs = [i for i, l in enumerate(pointer) if l["type"] == "down"]
s = downs[1]
e = next(i for i in range(s, len(pointer)) if pointer[i]["type"] == "up")
stroke = pointer[s:e + 1]
first = stroke[0]["frame"]
with open(sys.argv[2] + "/stroke.jsonl", "w") as f:
    for l in stroke:
        f.write(json.dumps({"frame": l["frame"] - first, "type": l["type"], "x": l["x"], "y": l["y"]}) + "\n")
# The presses on the result (its buttons, after the goal) up to the next stage, frames from the goal.
events = [json.loads(l) for l in open(sys.argv[2] + "/bot-events.jsonl")]
goal = next(e["frame"] for e in events if e.get("notice") == "level_completed")
again = next(e["frame"] for e in events if e.get("event") == "scene_loaded" and e["frame"] > goal)
with open(sys.argv[2] + "/result.txt", "w") as f:
    for e in events:
        if e.get("event") == "pointer_down" and goal < e["frame"] < again:
            f.write(f'{e["frame"] - goal} {e["x"]} {e["y"]}\n')
PY
{
  tap 40 $ZOOM_OUT
  # Pan: the sky dragged to the left, the stage's middle comes into view.
  printf '{"frame": 50, "type": "down", "x": 400, "y": 650}\n{"frame": 53, "type": "move", "x": 250, "y": 650}\n'
  printf '{"frame": 56, "type": "move", "x": 100, "y": 650}\n{"frame": 57, "type": "up", "x": 100, "y": 650}\n'
  tap 70 $SLOW; tap 80 227 364      # a slow area centred at (12.5, 2)
  tap 90 $WALL; tap 100 352 311     # a wall standing at x = 16
  tap 110 $SHARE                    # not cleared yet: refused
  tap 120 $PLAY
} > "$tmp/input.jsonl"
# frame_of EVENTS JQ-LIKE: the frame of the first event line holding TEXT after the test play began.
frame_of() { awk -v text="$2" '/"event":"test_play"/ {on = 1} on && index($0, text) {match($0, /"frame":[0-9]+/); print substr($0, RSTART + 8, RLENGTH - 8); exit}' "$1"; }
run() { "$bin" --headless --frames "$1" --edit "$tmp/made.json" --input "$tmp/input.jsonl" --data-dir "$tmp/d" --events "$tmp/events.jsonl"; }
rm -rf "$tmp/d" "$tmp/made.json"; run 300
title=$(frame_of "$tmp/events.jsonl" '"state":"Title"')
[ -n "$title" ] || { echo "test play did not reach the title"; exit 1; }
tap $((title + 20)) 225 360 >> "$tmp/input.jsonl"
rm -rf "$tmp/d" "$tmp/made.json"; run 1500
slow=$(frame_of "$tmp/events.jsonl" '"event":"slow_motion","started":true')
[ -n "$slow" ] || { echo "the car never reached the slow area"; exit 1; }
awk -v at=$((slow + 20)) -F'"frame": ' '{split($2, r, ","); printf "{\"frame\": %d,%s\n", r[1] + at, substr($2, length(r[1]) + 2)}' "$tmp/stroke.jsonl" >> "$tmp/input.jsonl"
rm -rf "$tmp/d" "$tmp/made.json"; run 3000
goal=$(frame_of "$tmp/events.jsonl" '"state":"Goal"')
[ -n "$goal" ] || { echo "the stroke did not bring the car to the goal"; grep '"fail"\|"stroke"' "$tmp/events.jsonl" | head; exit 1; }
while read -r after x y; do tap $((goal + after)) "$x" "$y"; done < "$tmp/result.txt" >> "$tmp/input.jsonl"
rm -rf "$tmp/d" "$tmp/made.json"; run $((goal + 600))
back=$(frame_of "$tmp/events.jsonl" '"event":"test_play_end"')
[ -n "$back" ] || { echo "the result's button did not bring the editor back"; exit 1; }
grep -q '"event":"test_play_end","cleared":true,"strokes":1' "$tmp/events.jsonl" || { grep test_play_end "$tmp/events.jsonl"; exit 1; }
{ tap $((back + 20)) $SHARE; tap $((back + 30)) $SAVE; } >> "$tmp/input.jsonl"
rm -rf "$tmp/d" "$tmp/made.json"; run $((back + 60))
grep -q '"event":"stage_shared","result":"not_cleared"' "$tmp/events.jsonl" || { echo "an uncleared stage was shared"; exit 1; }
grep -q '"event":"stage_shared","result":"\(copied\|no_clipboard\)"' "$tmp/events.jsonl" || { echo "the cleared stage was not shared"; exit 1; }
# The maker's progress is not moved on by a test play.
if grep -q '"event":"save","stage":2' "$tmp/events.jsonl"; then echo "the test play's clear moved the player's stage on"; exit 1; fi
# Nor does its result card pay: no income, no skin gauge points.
grep -q '"event":"income","income":0,' "$tmp/events.jsonl" || { echo "the test play's card paid: $(grep '"income"' "$tmp/events.jsonl")"; exit 1; }
gauge=$(grep '"event":"skin_gauge"' "$tmp/events.jsonl" | sed -E 's/.*"before":([0-9]+),"after":([0-9]+).*/\1 \2/')
[ -n "$gauge" ] && [ "${gauge% *}" = "${gauge#* }" ] || { echo "the test play moved the skin gauge: $gauge"; exit 1; }
python3 - "$tmp/made.json" "$tmp/events.jsonl" "$tmp/stroke.jsonl" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
areas = [c for c in d["children"] if c.get("tag") == "SlowArea"]
assert len(areas) == 1, areas
stroke = next(c for c in areas[0]["components"] if c["type"] == "SlowArea")["solutionStroke"]
assert len(stroke) >= 2 and stroke[0] == [0, 0], stroke
# The test play told where the slow area's stroke is drawn (draw_area): the drawn stroke's box is
# centred there, and its size in pixels is the stored stroke's in world units times `unit`.
told = [e for e in map(json.loads, open(sys.argv[2])) if e["event"] == "draw_area"]
assert len(told) == 1 and told[0]["piece"] >= 0, told
area = told[0]
drawn = [json.loads(l) for l in open(sys.argv[3])]
xs, ys = [p["x"] for p in drawn], [p["y"] for p in drawn]
centre = ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)
assert abs(centre[0] - area["x"]) < 2 and abs(centre[1] - area["y"]) < 2, (centre, area)
width = max(p[0] for p in stroke) - min(p[0] for p in stroke)
assert abs(width * area["unit"] - (max(xs) - min(xs))) < 0.03 * (max(xs) - min(xs)), (width, area, max(xs) - min(xs))
PY
[ -f "$tmp/made.cleared" ] || { echo "the clear is not marked beside the stage"; exit 1; }
# The stored solution clears the stage, from its file and from its share code.
"$bin" --headless --autoplay --frames 3000 --stage "$tmp/made.json" --data-dir "$tmp/b1" --events "$tmp/b1.jsonl"
grep -q '"notice":"level_completed"' "$tmp/b1.jsonl" || { echo "the bot did not clear the made stage with its stored stroke"; exit 1; }
code=$("$bin" --share-code "$tmp/made.json")
"$bin" --headless --autoplay --frames 3000 --stage-code "$code" --data-dir "$tmp/b2" --events "$tmp/b2.jsonl"
grep -q '"notice":"level_completed"' "$tmp/b2.jsonl" || { echo "the bot did not clear the shared code's stage"; exit 1; }
echo "editor_play: made, test-played, cleared by a drawn stroke, shared (${#code} characters) and cleared again by the bot"
