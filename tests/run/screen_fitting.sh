#!/usr/bin/env bash
# Simulated phones: --list-devices names every shipped profile, an unknown --device is refused, and a
# slow device (40 frames per second) lowers its resolution run after run: the stored rate goes 0.8,
# then 0.64, and the rendering size never drops below half the phone's. The simulated phone's rate is
# its own: a plain run afterwards, in the same data folder, renders at its full size.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

"$bin" --list-devices > "$tmp/list.txt"
for name in phone-16x9 phone-18x9 notch-1125x2436 notch-828x1792 phone-1440x2576 tablet-1536x2048; do
  grep -q "^$name " "$tmp/list.txt" || { echo "--list-devices lacks $name"; exit 1; }
  grep -q "^$name-landscape " "$tmp/list.txt" || { echo "--list-devices lacks $name-landscape"; exit 1; }
done
if "$bin" --headless --frames 1 --device no-such-phone 2> "$tmp/err.txt"; then
  echo "an unknown --device was accepted"; exit 1
fi
grep -q 'no simulated phone called "no-such-phone"' "$tmp/err.txt"

# Four runs of a 40 fps phone-16x9 sharing one data folder; 2 s of wait plus 90 measured frames fit
# in 200 frames of 25 ms.
rates=""
for run in 1 2 3 4; do
  "$bin" --headless --device phone-16x9 --frame-time 0.025 --frames 200 --data-dir "$tmp/data" --events "$tmp/run$run.jsonl"
  grep '"event":"resolution"' "$tmp/run$run.jsonl" > "$tmp/res$run.jsonl" || true
  # The last resolution line of a run is the drop made as it ends.
  last=$(tail -n 1 "$tmp/res$run.jsonl")
  case "$last" in *'"rate":0.800000011920929'*) ;; *) echo "run $run did not drop by 0.8: $last"; exit 1 ;; esac
  # Never below half of 1080 x 1920.
  while read -r line; do
    w=$(echo "$line" | grep -o '"width":[0-9]*' | grep -o '[0-9]*$')
    h=$(echo "$line" | grep -o '"height":[0-9]*' | grep -o '[0-9]*$')
    if [ "$w" -lt 540 ] || [ "$h" -lt 960 ]; then echo "run $run rendered at $w x $h"; exit 1; fi
  done < "$tmp/res$run.jsonl"
  rate=$(grep -o '"SavedRate@phone-16x9"[^}]*' "$tmp/data/Settings_Data.tavik" | grep -o '0\.[0-9]*' | head -n 1)
  rates="$rates$(printf '%.3g' "$rate") "
done
# The stored rate: 0.8, 0.64, 0.512, 0.41 (the size stops at half, the rate keeps its record).
case "$rates" in "0.8 0.64 0.512 0.41 ") ;; *) echo "stored rates: $rates"; exit 1 ;; esac
# The second run starts at 80 %.
head -n 1 "$tmp/res2.jsonl" | grep -q '"width":864,"height":1536'
# The plain screen has no rate of its own yet: a plain run at 60 fps in the same folder is not lowered.
"$bin" --headless --frame-time 0.0166667 --frames 200 --data-dir "$tmp/data" --events "$tmp/plain.jsonl"
if grep -q '"event":"resolution"' "$tmp/plain.jsonl"; then
  echo "a plain run took the simulated phone's rate: $(grep '"event":"resolution"' "$tmp/plain.jsonl" | head -n 1)"; exit 1
fi
if grep -q '"SavedRate"' "$tmp/data/Settings_Data.tavik"; then echo "the simulated phone stored the plain screen's rate"; exit 1; fi
echo "screen fitting: profiles listed, slow-device rates $rates"

# Ctrl+R, replayed from a recording, turns the simulated phone: the screen turns to landscape the next
# frame, and the portrait-only game turns it back the frame after.
printf '%s\n' '{"frame": 30, "type": "key", "key": "R", "mods": ["ctrl"]}' > "$tmp/turn.jsonl"
"$bin" --headless --device notch-1125x2436 --frames 40 --input "$tmp/turn.jsonl" --data-dir "$tmp/turn" --events "$tmp/turn-events.jsonl"
turns=$(grep '"event":"screen"' "$tmp/turn-events.jsonl" | grep -o '"frame":[0-9]*\|"orientation":"[A-Za-z]*"' | tr '\n' ' ')
case "$turns" in
  '"frame":1 "orientation":"Portrait" "frame":31 "orientation":"LandscapeLeft" "frame":32 "orientation":"Portrait" ') ;;
  *) echo "Ctrl+R: screen events $turns"; exit 1 ;;
esac
echo "screen fitting: Ctrl+R turns the phone and the game turns it back"
