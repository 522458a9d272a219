#!/usr/bin/env bash
# Plays the game headless and writes a contact sheet of what a player sees: the title, every stage
# at the start of its first slow motion (a little after, once the slow-motion cue shows), the stage
# result at a normal and at a full skin gauge, and the skin dialog. Runs are deterministic, so each
# picture is taken by running the game again up to the frame found in a first run's event log.
#
#   bash scripts/shots.sh [OUT_DIR]      (default: shots/; the sheet is OUT_DIR/contact_sheet.png)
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

for n in $(seq 1 12); do
  log="$work/stage$n.log"
  rm -rf "$work/data"
  "$bin" --headless --autoplay --stage-number "$n" --frames 4000 --data-dir "$work/data" --events "$log" >/dev/null 2>&1
  # The first slow motion of the stage: the first slowed (or, in the tutorial, stopped) time after
  # play began.
  f=$(grep -E '"state":"InGame"|"scale":0(\.1[0-9]*)?[,}]' "$log" | grep -A1 '"InGame"' | grep '"scale"' | head -1 |
      sed -E 's/^\{"frame":([0-9]+).*/\1/' || true)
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

# The skin dialog of a player with coins from the bot's five stages: tap the HUD's skin button.
cp -r "$work/data" "$work/rich"
cat > "$work/skin.jsonl" <<'JSON'
{"frame":60,"type":"down","x":59.4,"y":605.4}
{"frame":62,"type":"up","x":59.4,"y":605.4}
JSON
rm -rf "$work/pic"
"$bin" --headless --frames 130 --screenshot-every 130 --screenshot-dir "$work/pic" \
  --data-dir "$work/rich" --input "$work/skin.jsonl" >/dev/null 2>&1
mv "$work/pic/$(ls "$work/pic" | tail -1)" "$out/skins.png"
captions+=("SKINS=$out/skins.png")

python3 tools/shots/contact_sheet.py "$out/contact_sheet.png" 6 2 "${captions[@]}"
