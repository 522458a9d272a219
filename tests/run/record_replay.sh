#!/usr/bin/env bash
# A headless run played from a scripted input file is recorded; replaying the recording must give
# the same event log, line for line, and the recording must hold the scripted input.
set -euo pipefail
source "$(dirname "$0")/lib/work.sh"
start_work "$@"
# F12 is not used here: its screenshot gets a dated name, which differs between the two runs.

cat > "$work/script.jsonl" <<'JSON'
{"frame":30,"type":"down","x":120.5,"y":400.25}
{"frame":31,"type":"move","x":130.0,"y":405.0}
{"frame":35,"type":"move","x":180.75,"y":430.0}
{"frame":40,"type":"up","x":181.0,"y":431.0}
{"frame":90,"type":"back","x":0.0,"y":0.0}
{"frame":120,"type":"down","x":10.0,"y":10.0}
{"frame":120,"type":"up","x":11.0,"y":12.0}
{"frame":150,"type":"key","key":"F9"}
{"frame":160,"type":"key","key":"R","mods":["ctrl"]}
JSON

"$bin" --headless --frames 240 --assets "$src/assets" --data-dir "$work/a" \
  --input "$work/script.jsonl" --record "$work/recorded.jsonl" --events "$work/a.log"
"$bin" --headless --frames 240 --assets "$src/assets" --data-dir "$work/b" \
  --input "$work/recorded.jsonl" --events "$work/b.log"

# The recording holds every scripted event, at its frame (the script is written as the recorder
# writes numbers).
if ! diff <(tr -d ' ' < "$work/script.jsonl") <(tr -d ' ' < "$work/recorded.jsonl"); then
  echo "record_replay: the recording differs from the input that was played" >&2
  exit 1
fi
# The input shows in the log, so the comparison below is not of two empty logs.
for ev in pointer_down pointer_up back_key key; do
  grep -q "\"event\":\"$ev\"" "$work/a.log" || { echo "record_replay: no $ev in the event log" >&2; exit 1; }
done
if ! diff "$work/a.log" "$work/b.log"; then
  echo "record_replay: the replayed run's event log differs from the recorded run's" >&2
  exit 1
fi
echo "record_replay: $(wc -l < "$work/a.log") identical event lines"
