#!/usr/bin/env bash
# A stage played from its share code is the stage played from its file: the same event log for the
# same input (the bot's strokes), frame by frame. Bad codes end the run at once with a plain reason.
set -euo pipefail
bin="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
stage="$src/assets/Stages/Stage09.json"
code=$("$bin" --share-code "$stage")
[ "$(printf '%s\n' "$code" | wc -l)" -eq 1 ] || { echo "the code is not one line"; exit 1; }
if printf '%s' "$code" | grep -q '[^A-Za-z0-9_-]'; then echo "the code has characters a link cannot carry: $code"; exit 1; fi
"$bin" --headless --autoplay --frames 4000 --stage "$stage" --data-dir "$tmp/a" --events "$tmp/a.jsonl"
"$bin" --headless --autoplay --frames 4000 --stage-code "$code" --data-dir "$tmp/b" --events "$tmp/b.jsonl"
# The "t" field is real time; everything else must agree.
strip() { sed -E 's/"t":[0-9.e-]+,//' "$1"; }
cmp <(strip "$tmp/a.jsonl") <(strip "$tmp/b.jsonl") || { echo "the code's run differs from the file's"; exit 1; }
grep -q '"notice":"level_completed"' "$tmp/a.jsonl" || { echo "the bot did not clear the stage"; exit 1; }

refused() {  # CODE TEXT: the run refuses the code, saying TEXT
  if "$bin" --headless --frames 10 --stage-code "$1" --data-dir "$tmp/c" 2>"$tmp/err"; then
    echo "the code $1 was played"; exit 1
  fi
  grep -q "$2" "$tmp/err" || { echo "for $1 the game said: $(cat "$tmp/err")"; exit 1; }
}
refused "${code:0:60}" "cut short"
refused "${code}x!" "character"
refused "9${code:1}" "version"
# A code of something that is JSON but no stage the game can build fails as the file would.
echo '{"name":"NoStage"}' > "$tmp/nostage.json"
nostage=$("$bin" --share-code "$tmp/nostage.json")
if "$bin" --headless --frames 10 --stage-code "$nostage" --data-dir "$tmp/d" 2>"$tmp/err"; then echo "a stage without StageManager played"; exit 1; fi
grep -q "StageManager" "$tmp/err" || { echo "said: $(cat "$tmp/err")"; exit 1; }
# Codes shared earlier keep working: version 1's dictionary and tokens are as released, codes made then
# unpack to the stage text they carried, and the game still plays them.
python3 "$src/tools/stagegen/make_code_dictionary.py" --check
for old in "$src"/fuzz/seeds/stage_code/Stage*.code; do
  "$bin" --headless --frames 10 --stage-code "$(cat "$old")" --data-dir "$tmp/e" >/dev/null 2>"$tmp/err" ||
    { echo "the old code $(basename "$old") no longer plays: $(cat "$tmp/err")"; exit 1; }
done
echo "stage_code: the code (${#code} characters) plays as the file does; bad codes are refused"
