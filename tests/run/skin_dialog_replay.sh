#!/usr/bin/env bash
# A player with coins (earned by the bot) opens the skin dialog from the HUD, taps the 800-coin skin
# 3, answers BUY to "Buy ... for 800?" and closes the dialog. The recorded input replays to the same event log; the purchase and its
# save are in it; after a restart the bought car is the one in the stage (no purchase, no save).
set -euo pipefail
source "$(dirname "$0")/lib/work.sh"
start_work "$@"

"$bin" --headless --autoplay --frames 30000 --size 750x1334 --assets "$src/assets" --data-dir "$work/earned" \
  --events "$work/earn.log" >/dev/null
cp -r "$work/earned" "$work/a"
cp -r "$work/earned" "$work/b"

# Screen pixels at 750 x 1334, origin bottom-left: the HUD's skin button, the third item of the
# grid's top row (skin 3), BUY on the question it asks, the dialog's close button.
cat > "$work/script.jsonl" <<'JSON'
{"frame":60,"type":"down","x":99.0,"y":1009.0}
{"frame":62,"type":"up","x":99.0,"y":1009.0}
{"frame":120,"type":"down","x":625.0,"y":737.0}
{"frame":123,"type":"up","x":625.0,"y":737.0}
{"frame":150,"type":"down","x":230.0,"y":507.0}
{"frame":153,"type":"up","x":230.0,"y":507.0}
{"frame":190,"type":"down","x":685.0,"y":1207.0}
{"frame":193,"type":"up","x":685.0,"y":1207.0}
JSON

"$bin" --headless --frames 260 --size 750x1334 --assets "$src/assets" --data-dir "$work/a" \
  --input "$work/script.jsonl" --record "$work/recorded.jsonl" --events "$work/a.log"
"$bin" --headless --frames 260 --size 750x1334 --assets "$src/assets" --data-dir "$work/b" \
  --input "$work/recorded.jsonl" --events "$work/b.log"

grep -q '"event":"scene_loaded","scene":"SkinDialog"' "$work/a.log" || { echo "skin_dialog_replay: the dialog never opened" >&2; exit 1; }
purchase=$(grep '"event":"purchase","kind":"skin"' "$work/a.log" || true)
if [ "$(printf '%s\n' "$purchase" | grep -c '"id":3,"cost":800')" != "1" ]; then
  echo "skin_dialog_replay: expected one purchase of skin 3, got: $purchase" >&2
  exit 1
fi
# The purchase saves, and the close saves the changed choice.
saves=$(grep -c '"event":"save"' "$work/a.log" || true)
[ "$saves" = "2" ] || { echo "skin_dialog_replay: $saves saves, expected 2" >&2; exit 1; }
if ! diff "$work/a.log" "$work/b.log"; then
  echo "skin_dialog_replay: the replayed run's event log differs from the recorded run's" >&2
  exit 1
fi
# After a restart the choice is still there: opening the dialog again shows skin 3 in use, so
# tapping it buys nothing and changes nothing.
cat > "$work/again.jsonl" <<'JSON'
{"frame":60,"type":"down","x":99.0,"y":1009.0}
{"frame":62,"type":"up","x":99.0,"y":1009.0}
{"frame":120,"type":"down","x":625.0,"y":737.0}
{"frame":123,"type":"up","x":625.0,"y":737.0}
{"frame":150,"type":"down","x":230.0,"y":507.0}
{"frame":153,"type":"up","x":230.0,"y":507.0}
{"frame":190,"type":"down","x":685.0,"y":1207.0}
{"frame":193,"type":"up","x":685.0,"y":1207.0}
JSON
"$bin" --headless --frames 260 --size 750x1334 --assets "$src/assets" --data-dir "$work/a" \
  --input "$work/again.jsonl" --events "$work/c.log"
if grep -q '"event":"purchase"\|"event":"save"' "$work/c.log"; then
  echo "skin_dialog_replay: the restarted run bought or saved again" >&2
  exit 1
fi
echo "skin_dialog_replay: $(wc -l < "$work/a.log") identical event lines, one skin purchase"
