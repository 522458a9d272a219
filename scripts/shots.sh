#!/usr/bin/env bash
# Plays the game headless and writes a contact sheet of what a player sees: the title, every stage
# at the start of its last slow motion (a little after, once the slow-motion cue shows), the stage
# result at a normal and at a full skin gauge, the skin dialog, the pause and the settings dialogs, the
# stage editor, a test play from it and My stages.
# Runs are deterministic, so each picture is taken by running the game again up to the frame found in
# a first run's event log. Then the same screens in a real landscape window (a private X server; its
# tools are installed when missing), black bars included: each picture waits on the game's own log and
# clock (tools/shots/window_shots.py), so a loaded machine gives the same sheet.
#
#   bash scripts/shots.sh [OUT_DIR]      (default: shots/; the sheet is OUT_DIR/contact_sheet.png)
#   NO_WINDOW=1 bash scripts/shots.sh    (headless pictures only)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-shots}"
bin="build/stretchcar"
[ -x "$bin" ] || bash scripts/build.sh
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shot NAME FRAME [stretchcar options...]: one picture of frame FRAME of the run the options describe.
shot() {
  local name="$1" frame="$2"
  shift 2
  rm -rf "$work/data-$name" "$work/pic"
  "$bin" --headless --frames "$frame" --screenshot-every "$frame" --screenshot-dir "$work/pic" \
    --data-dir "$work/data-$name" "$@" >/dev/null 2>&1
  mv "$work/pic/$(ls "$work/pic" | tail -1)" "$out/$name.png"
}

# The first frame at or after which the event log has a line matching PATTERN (after skipping SKIP).
frame_of() {
  local log="$1" pattern="$2" skip="${3:-0}"
  grep -E "$pattern" "$log" | sed -n "$((skip + 1))p" | sed -E 's/^\{"frame":([0-9]+).*/\1/'
}

captions=()
# The title of a player past the tutorial (the upgrade cards show from the second stage on).
shot title 90 --stage-number 2
captions+=("TITLE=$out/title.png")

for n in $(seq 1 "$(grep -c "\"Stages/Stage[0-9]*\.json\"" assets/scenes/Main.json)"); do
  log="$work/stage$n.log"
  rm -rf "$work/data"
  "$bin" --headless --autoplay --stage-number "$n" --frames 6000 --data-dir "$work/data" --events "$log" >/dev/null 2>&1
  # The first slow motion of the stage: the first slowed (or, in the tutorial, stopped) time after
  # play began.
  f=$(grep -E '"state":"InGame"|"scale":0(\.[0-9]+)?[,}]' "$log" | grep -A1 '"InGame"' | grep '"scale"' | head -1 |
      sed -E 's/^\{"frame":([0-9]+).*/\1/' || true)
  # Rather its last slow motion before the goal: most stages open with an earlier stage's obstacle as
  # a warm-up, and their own idea (a bounce pad, a ferry, a bridge, wind) comes last.
  last=$(sed -n '1,/"state":"Goal"/p' "$log" | grep '"event":"slow_motion","started":true' | tail -1 |
         sed -E 's/^\{"frame":([0-9]+).*/\1/' || true)
  if [ -n "$last" ] && [ -n "$f" ] && [ "$last" -gt "$f" ]; then f="$last"; fi
  if [ -n "$f" ]; then
    shot "stage$n" $((f + 20)) --autoplay --stage-number "$n"
    captions+=("STAGE $n SLOW=$out/stage$n.png")
  fi
done

# The result of stage 3 with the gauge at 20 %, the moment its animation ends.
log="$work/stage3.log"
g=$(frame_of "$log" '"event":"skin_gauge"')
shot result "$((g + 62))" --autoplay --stage-number 3
captions+=("RESULT 20%=$out/result.png")

# The fifth clear in a row fills the gauge: the won car is named.
rm -rf "$work/data"
"$bin" --headless --autoplay --stage-number 1 --frames 12000 --data-dir "$work/data" --events "$work/run.log" >/dev/null 2>&1
g=$(frame_of "$work/run.log" '"event":"skin_gauge","before":80')
if [ -n "$g" ]; then
  shot result100 "$((g + 64))" --autoplay --stage-number 1
  captions+=("RESULT 100%=$out/result100.png")
fi

# tap NAME X Y FRAME: a recording line pair, a tap at a point of the 450 x 800 screen (y from the bottom).
tap() {
  printf '{"frame":%d,"type":"down","x":%s,"y":%s}\n{"frame":%d,"type":"up","x":%s,"y":%s}\n' \
    "$4" "$2" "$3" "$(($4 + 2))" "$2" "$3" >> "$work/$1.jsonl"
}
# shot_from DATA NAME FRAME [options...]: a picture of a run from a copy of the data folder DATA.
shot_from() {
  local data="$1" name="$2" frame="$3"
  shift 3
  rm -rf "$work/data-$name" "$work/pic"
  cp -r "$data" "$work/data-$name"
  "$bin" --headless --frames "$frame" --screenshot-every "$frame" --screenshot-dir "$work/pic" \
    --data-dir "$work/data-$name" "$@" >/dev/null 2>&1
  mv "$work/pic/$(ls "$work/pic" | tail -1)" "$out/$name.png"
}

# A player with coins from the bot's stages: the skin dialog (the HUD's skin button), the settings
# (the round button at the top right on the title) and the pause dialog (start, then the same corner).
cp -r "$work/data" "$work/rich"
tap skins 59.4 605.4 60
shot_from "$work/rich" skins 130 --input "$work/skins.jsonl"
captions+=("SKINS=$out/skins.png")
tap settings 402 625 60
shot_from "$work/rich" settings 130 --input "$work/settings.jsonl"
captions+=("SETTINGS=$out/settings.png")
tap pause 225 500 60
tap pause 402 625 150
shot_from "$work/rich" pause 220 --input "$work/pause.jsonl"
captions+=("PAUSE=$out/pause.png")

# The stage editor: a shipped stage opened in it; test play from it (the EDIT button over the game); My
# stages with a stage made there (MAKE, NEW, a coin placed, BACK).
cp assets/Stages/Stage05.json "$work/edit.json"
shot editor 60 --edit "$work/edit.json"
captions+=("EDITOR=$out/editor.png")
tap testplay 200 701 40
rm -f "$work/new.json"
shot testplay 120 --edit "$work/new.json" --input "$work/testplay.jsonl"
captions+=("TEST PLAY=$out/testplay.png")
tap mystages 402 548 40
tap mystages 293 761 60
tap mystages 197 38 80
tap mystages 150 500 90
tap mystages 52 761 100
shot mystages 140 --input "$work/mystages.jsonl"
captions+=("MY STAGES=$out/mystages.png")

# Play's own words and cues, on stage 2 from a fresh save: the countdown bar and the stroke preview
# while the bot draws, a failure's message (the car left undrawn runs out of slow motion, then stands
# against the wall), "Too short" for a stroke of a few pixels, and the purchase question of the skin
# dialog.
log="$work/stage2.log"
f=$(frame_of "$log" '"event":"slow_motion"')
if [ -n "$f" ]; then
  shot countdown "$((f + 25))" --autoplay --stage-number 2
  captions+=("COUNTDOWN=$out/countdown.png")
  s=$(frame_of "$log" '"event":"stroke"')
  shot preview "$((s - 2))" --autoplay --stage-number 2
  captions+=("PREVIEW=$out/preview.png")
fi
tap idle 225 500 60
rm -rf "$work/data-idle"
"$bin" --headless --frames 1500 --stage-number 2 --input "$work/idle.jsonl" --data-dir "$work/data-idle" \
  --events "$work/idle.log" >/dev/null 2>&1
m=$(frame_of "$work/idle.log" '"event":"message","text":"Stuck"')
if [ -n "$m" ]; then
  shot fail_message "$((m + 8))" --stage-number 2 --input "$work/idle.jsonl"
  captions+=("FAIL MESSAGE=$out/fail_message.png")
fi
t=$(frame_of "$work/idle.log" '"event":"slow_motion"')
if [ -n "$t" ]; then
  cp "$work/idle.jsonl" "$work/short.jsonl"
  printf '{"frame":%d,"type":"down","x":225,"y":150}\n{"frame":%d,"type":"move","x":229,"y":152}\n{"frame":%d,"type":"up","x":229,"y":152}\n' \
    "$((t + 15))" "$((t + 16))" "$((t + 17))" >> "$work/short.jsonl"
  shot too_short "$((t + 26))" --stage-number 2 --input "$work/short.jsonl"
  captions+=("TOO SHORT=$out/too_short.png")
fi
tap buy 59.4 605.4 60
tap buy 375 442 120
shot_from "$work/rich" buy 160 --input "$work/buy.jsonl"
captions+=("BUY QUESTION=$out/buy.png")

# The same screens in a landscape window. The gauge-filling clear needs a save just before it.
if [ -z "${NO_WINDOW:-}" ]; then
  s=$(frame_of "$work/run.log" '"event":"save","stage":5,')
  rm -rf "$work/gauge80"
  "$bin" --headless --autoplay --stage-number 1 --frames "$((s + 5))" --data-dir "$work/gauge80" >/dev/null 2>&1
  bash scripts/deps.sh --window-tools
  # A picture that could not be taken at its screen is left off the sheet, and the script fails.
  python3 tools/shots/window_shots.py "$bin" "$out" "$work/rich" "$work/gauge80" 1280x720 > "$work/window.txt" ||
    window_failed=1
  while IFS= read -r line; do [ -n "$line" ] && captions+=("$line"); done < "$work/window.txt"
fi

python3 tools/shots/contact_sheet.py "$out/contact_sheet.png" 6 2 "${captions[@]}"
if [ -n "${window_failed:-}" ]; then
  echo "shots.sh: some window pictures are missing (see above)" >&2
  exit 1
fi
