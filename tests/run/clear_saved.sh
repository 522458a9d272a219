#!/usr/bin/env bash
# A clear is the player's the moment the car reaches the goal: the next stage, the clear's income and
# the gauge's points are on disk before the result card has finished opening, so a game closed (or
# killed) on "STAGE N CLEAR!" starts again at the next stage with the coins of the clear, once.
# Headless: a run that ends two frames after the goal; then a run that starts from that save, clears
# again and moves on through the card (nothing of the first clear is credited twice). In a window
# (Xvfb; skipped where it is missing): the game killed with SIGKILL on the result card keeps the clear.
# Labels: window
set -euo pipefail
bin="$1"
src="$2"
tmp="$(mktemp -d)"
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill -9 "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
export XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/home" SDL_AUDIODRIVER=dummy
stage="$src/tests/data/stages/ShortGoal.json"
fail() { echo "clear_saved: $*" >&2; exit 1; }
# field EVENTS EVENT KEY [N]: the value of KEY in the Nth (default first) line of EVENT.
field() {
  grep "\"event\":\"$2\"" "$1" | sed -n "${4:-1}p" | grep -o "\"$3\":[^,}]*" | head -n1 | cut -d: -f2 | tr -d '"'
}

# The frame of the goal in a whole run.
"$bin" --headless --autoplay --stage "$stage" --data-dir "$tmp/whole" --frames 300 --events "$tmp/whole.jsonl" >/dev/null
goal=$(grep '"state":"Goal"' "$tmp/whole.jsonl" | head -n1 | grep -o '"frame":[0-9]*' | cut -d: -f2)
[ -n "$goal" ] || fail "the bot did not reach the goal of ShortGoal.json"

# Two frames after the goal the run ends: the save on disk already holds stage 2 and the income.
"$bin" --headless --autoplay --stage "$stage" --data-dir "$tmp/cut" --frames $((goal + 2)) --events "$tmp/cut.jsonl" >/dev/null
[ "$(field "$tmp/cut.jsonl" save stage)" = 2 ] || fail "no save of stage 2 by two frames after the goal"
coins=$(field "$tmp/cut.jsonl" save coin)
income_after=$(field "$tmp/cut.jsonl" income after)
[ "$coins" = "$income_after" ] || fail "the save at the goal holds $coins coins, the clear credited $income_after"
[ "$coins" -gt 0 ] || fail "the clear paid nothing"

# Started again from that save: stage 2, and its clear starts from the saved coins, not from coins
# credited a second time.
"$bin" --headless --autoplay --stage "$stage" --data-dir "$tmp/cut" --frames 300 --events "$tmp/again.jsonl" >/dev/null
[ "$(field "$tmp/again.jsonl" sdk stage)" = 2 ] || fail "the restarted game did not start at stage 2"
before=$(field "$tmp/again.jsonl" income before)
# (ShortGoal.json holds no coins, so the clear starts from exactly the saved coins.)
if grep -q '"event":"coin"' "$tmp/again.jsonl"; then fail "ShortGoal.json is meant to have no coins"; fi
[ "$before" = "$coins" ] || fail "the second clear starts from $before coins, the save held $coins"
echo "clear_saved: headless: saved at frame $goal of the goal; restarted at stage 2 with $coins coins"

# In a window: SIGKILL on the result card.
if ! command -v Xvfb >/dev/null; then
  echo "clear_saved: window part skipped (needs Xvfb; scripts/deps.sh installs it)"
  exit 0
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
source "$(dirname "$0")/lib/display.sh"
start_display "$tmp" || fail "Xvfb did not start"
"$bin" --autoplay --stage "$stage" --data-dir "$tmp/window" --offline --renderer software --events "$tmp/window.jsonl" \
  >"$tmp/window.log" 2>&1 &
game=$!
for _ in $(seq 600); do
  grep -q '"state":"Goal"' "$tmp/window.jsonl" 2>/dev/null && break
  kill -0 "$game" 2>/dev/null || fail "the window closed before the goal: $(cat "$tmp/window.log")"
  sleep 0.05
done
grep -q '"state":"Goal"' "$tmp/window.jsonl" || fail "the window's bot did not reach the goal within 30 s"
sleep 0.2  # the card is opening
grep -q 'pointer_down' <(sed -n '/"state":"Goal"/,$p' "$tmp/window.jsonl") && fail "the bot pressed the card before the kill"
kill -9 "$game"
wait "$game" 2>/dev/null || true
game=""
"$bin" --headless --stage "$stage" --data-dir "$tmp/window" --autoplay --frames 120 --events "$tmp/after.jsonl" >/dev/null
[ "$(field "$tmp/after.jsonl" sdk stage)" = 2 ] || fail "after a SIGKILL on the result card the game is not at stage 2"
echo "clear_saved: window: killed on the result card, the game went on at stage 2"
