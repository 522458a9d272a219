#!/usr/bin/env bash
# A run always ends cleanly: closing the terminal (SIGHUP) ends it as SIGTERM does, with exit 129 and the
# saves and the event log complete; an event log or a recording that cannot be written (a full disk, a
# reader that went away) stops the run with one line on stderr and exit 1, never silently or by SIGPIPE.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/xdg"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# SIGHUP once the first stage has been saved: exit 129, every event line whole, and the save on the disk
# is the one the last "save" event reported (the relaunch loads that stage).
"$bin" --headless --autoplay --frames 2000000000 --data-dir "$tmp/hup" --events "$tmp/hup.jsonl" 2>"$tmp/err" &
pid=$!
for _ in $(seq 300); do grep -q '"event":"save"' "$tmp/hup.jsonl" 2>/dev/null && break; sleep 0.1; done
kill -s HUP "$pid"
code=0
wait "$pid" || code=$?
if [ "$code" != 129 ]; then
  fail "SIGHUP -> exit $code (expected 129)"
elif grep -qv '^{.*}$' "$tmp/hup.jsonl"; then
  fail "SIGHUP left a torn event log"
else
  saved=$(grep '"event":"save"' "$tmp/hup.jsonl" | tail -n 1 | sed 's/.*"stage":\([0-9]*\).*/\1/')
  "$bin" --headless --frames 2 --data-dir "$tmp/hup" --events "$tmp/again.jsonl" 2>/dev/null
  loaded=$(grep '"event":"gameDataLoaded"' "$tmp/again.jsonl" | sed 's/.*"stage":\([0-9]*\).*/\1/')
  [ -n "$saved" ] && [ "$saved" = "$loaded" ] || fail "SIGHUP: the last save event says stage $saved, the disk holds $loaded"
fi

# expect_stop WHAT TEXT -- ARGS...: the run exits 1 with exactly one line on stderr, holding TEXT.
expect_stop() {
  local what="$1" text="$2"
  shift 3
  local code=0
  "$bin" --headless "$@" >"$tmp/out" 2>"$tmp/err" </dev/null || code=$?
  if [ "$code" != 1 ] || [ "$(wc -l <"$tmp/err")" != 1 ] || ! grep -qF -- "$text" "$tmp/err"; then
    fail "$what -> exit $code (expected 1 and one line with \"$text\"); stderr:"
    sed 's/^/    /' "$tmp/err" | head -5
  fi
}
expect_stop "events to a full disk" "cannot write the event log /dev/full: No space left on device" -- \
  --frames 100 --data-dir "$tmp/full1" --events /dev/full
expect_stop "a recording to a full disk" "cannot write the input recording /dev/full: No space left on device" -- \
  --autoplay --frames 3000 --data-dir "$tmp/full2" --record /dev/full

# The event log on standard output, read by `head -n 1`: the reader goes away, the run stops (exit 1
# and one line on stderr) instead of being killed by SIGPIPE or playing on unheard.
set +o pipefail
"$bin" --headless --autoplay --frames 100000 --data-dir "$tmp/pipe" --events - 2>"$tmp/err" | head -n 1 >"$tmp/first"
code=${PIPESTATUS[0]}
set -o pipefail
if [ "$code" != 1 ] || [ "$(wc -l <"$tmp/err")" != 1 ] || ! grep -qF "cannot write the event log to standard output: Broken pipe" "$tmp/err"; then
  fail "events into a closed pipe -> exit $code; stderr:"
  sed 's/^/    /' "$tmp/err" | head -5
fi
grep -q '^{.*}$' "$tmp/first" || fail "the reader did not get the first event line"

[ "$failures" -eq 0 ] || exit 1
echo "clean end: ok"
