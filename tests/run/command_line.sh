#!/usr/bin/env bash
# Mistakes on the command line and in content files end the run with exit code 1 and one line that
# says what is wrong; --stage-number never replaces a save by accident; SIGTERM and Ctrl+C end a run
# after the current frame with the conventional 143 and 130, the event log complete.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/xdg"  # the default save folder of these runs
failures=0

# expect CODE TEXT -- ARGS...: the run exits with CODE and its stderr holds TEXT.
expect() {
  local code="$1" text="$2"
  shift 3
  local got=0
  "$bin" --headless "$@" >"$tmp/out" 2>"$tmp/err" </dev/null || got=$?
  if [ "$got" != "$code" ] || { [ -n "$text" ] && ! grep -qF -- "$text" "$tmp/err"; }; then
    echo "FAIL: stretchcar $* -> exit $got (expected $code with \"$text\"); stderr:"
    sed 's/^/    /' "$tmp/err" | head -5
    failures=$((failures + 1))
  fi
}

mkdir -p "$tmp/folder"
printf '{\n  "name": "Stage",\n  "position": [0, 0, 0],,\n}\n' >"$tmp/syntax.json"
cat >"$tmp/huge.json" <<'JSON'
{"name": "Stage", "children": [{"name": "Box", "position": [1e39, 0, 0]}]}
JSON

expect 1 "--frames: expects a whole number from 0 to 2147483647, got \"-1\"" -- --frames -1
expect 1 "--frames: expects a whole number from 0 to 2147483647, got \"abc\"" -- --frames abc
expect 1 "got \"99999999999999999999\"" -- --frames 99999999999999999999
expect 1 "--stage-number: expects a whole number from 1 to 2147483647, got \"0\"" -- --stage-number 0
expect 1 "--screenshot-every: expects a whole number from 0 to 2147483647, got \"-3\"" -- --screenshot-every -3
expect 1 "--size: expects WIDTHxHEIGHT in pixels, each from 1 to 8192 (e.g. 450x800), got \"450x800junk\"" -- --size 450x800junk
expect 1 "is a folder, not a recording" -- --input "$tmp/folder"
expect 1 "no such stage file" -- --stage "$tmp/missing.json"
expect 1 "The following argument was not expected: --nope" -- --nope
expect 1 "no scene \"Nope\"" -- --scene Nope --frames 30 --data-dir "$tmp/d0"
expect 1 "syntax.json: parse error at line 3, column" -- --stage "$tmp/syntax.json" --frames 30 --data-dir "$tmp/d1"
expect 1 "object \"Stage/Box\": field \"position\": the number 1e+39 is outside the range" -- --stage "$tmp/huge.json" --frames 30 --data-dir "$tmp/d2"
expect 0 "" -- --help

# --stage-number starts a fresh save; over an existing one only with --replace-save (or in another folder).
expect 0 "" -- --stage-number 3 --frames 5
expect 1 "--stage-number would replace the save in $XDG_DATA_HOME/stretchcar: give --data-dir DIR" -- --stage-number 5 --frames 5
expect 0 "" -- --stage-number 5 --replace-save --frames 5 --events "$tmp/replaced.jsonl"
grep -q '"event":"save","stage":5' "$tmp/replaced.jsonl" || { echo "FAIL: --replace-save did not save stage 5"; failures=$((failures + 1)); }

# A car template that does not build ends the run with the loader's line, naming the file and the field,
# instead of a stage with no car in it.
assets="$(cd "$(dirname "$0")/../../assets" && pwd)"
mkdir -p "$tmp/assets"
for entry in "$assets"/*; do [ "$(basename "$entry")" = Cars ] || ln -s "$entry" "$tmp/assets/"; done
cp -r "$assets/Cars" "$tmp/assets/Cars"
sed -i '0,/"moveSpeed"/s//"moveSpeedd"/' "$tmp/assets/Cars/Car01.json"
expect 1 "Cars/Car01.json" -- --assets "$tmp/assets" --frames 30 --data-dir "$tmp/d3"
expect 1 "unknown field \"moveSpeedd\" of Car" -- --assets "$tmp/assets" --frames 30 --data-dir "$tmp/d4"

# A signal ends a long run after the frame in progress: exit 128 + signal, every event line whole.
for sig in TERM INT; do
  "$bin" --headless --autoplay --frames 2000000000 --data-dir "$tmp/sig$sig" --events "$tmp/sig$sig.jsonl" 2>"$tmp/err" &
  pid=$!
  for _ in $(seq 100); do [ -s "$tmp/sig$sig.jsonl" ] && break; sleep 0.1; done
  sleep 0.5
  kill -s "$sig" "$pid"
  code=0
  wait "$pid" || code=$?
  want=$([ "$sig" = TERM ] && echo 143 || echo 130)
  if [ "$code" != "$want" ]; then
    echo "FAIL: SIG$sig -> exit $code (expected $want)"
    failures=$((failures + 1))
  elif grep -qv '^{.*}$' "$tmp/sig$sig.jsonl"; then
    echo "FAIL: SIG$sig left a torn event log"
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "command line: ok"
