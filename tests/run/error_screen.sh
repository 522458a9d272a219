#!/usr/bin/env bash
# In a real window, a stage file that does not load shows the error screen ("The game cannot start"
# and the line that says why, on dark red) instead of a frozen game; Escape closes it, the game exits
# 1 with the same line on stderr, and SIGTERM ends it too (143). Runs on a display of its own (Xvfb,
# driven by xdotool); skipped (77) where those are not installed.
# Labels: window
set -euo pipefail
bin="$1"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "skipped: needs Xvfb and xdotool (scripts/deps.sh installs them)"
  exit 77
fi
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
# The window's video drivers (Mesa, D-Bus) keep memory to the end of the process; the game's own leaks
# are looked for in the headless runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A display of our own; it keeps the screen in a file too (XWD), for reading pixels back.
source "$(dirname "$0")/lib/display.sh"
start_display "$tmp" 600x1000x24 --keep-screen || { echo "FAIL: no display"; exit 1; }

cat >"$tmp/bad.json" <<'JSON'
{"name": "Stage", "children": [{"name": "Box", "components": [{"type": "NoSuchComponent"}]}]}
JSON
line='bad.json: object "Stage/Box": unknown component type "NoSuchComponent"'

# Pixel (x, y) of the screen as "R G B" (the file's header says where the pixels start; 32 bits a
# pixel, blue first).
pixel() {
  local f="$tmp/Xvfb_screen0" header ncolors bpl
  read -r header < <(od -An -tu4 --endian=big -N4 "$f")
  read -r ncolors < <(od -An -tu4 --endian=big -j76 -N4 "$f")
  read -r bpl < <(od -An -tu4 --endian=big -j48 -N4 "$f")
  od -An -tu1 -j$((header + ncolors * 12 + $2 * bpl + $1 * 4)) -N3 "$f" | awk '{print $3, $2, $1}'
}
# Waits (up to 30 s) until pixel (x, y) is the error screen's colour.
await_error_screen() {
  for _ in $(seq 300); do
    [ "$(pixel "$1" "$2")" = "58 28 34" ] && return 0
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Waits (up to 10 s) for the game to end; its exit status in $status (or a failure, and it is killed).
await_exit() {
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && { fail "$1 did not end the game"; kill -9 "$game"; }
  status=0
  wait "$game" || status=$?
  game=""
}

# 1. Escape closes the screen; exit 1 and the line on stderr.
"$bin" --stage "$tmp/bad.json" --data-dir "$tmp/d1" >"$tmp/out1" 2>"$tmp/err1" </dev/null &
game=$!
# The 450 x 800 window sits in the middle of the screen: its bottom part is plain background.
if await_error_screen 300 850; then
  # The title and the line are drawn in light letters in the upper part of the window.
  bright=$(for y in $(seq 260 4 420); do for x in $(seq 110 12 480); do pixel "$x" "$y"; done; done |
    awk '$1 > 200 && $2 > 200 && $3 > 200' | wc -l)
  [ "$bright" -gt 10 ] || fail "the error screen shows no text ($bright light points)"
  xdotool key Escape
else
  fail "no error screen within 30 s (screen at 300,850: $(pixel 300 850))"
fi
await_exit Escape
[ "$status" = 1 ] || fail "exit $status after Escape, expected 1"
grep -qF -- "stretchcar: $tmp/$line" "$tmp/err1" || { fail "stderr lacks the line"; sed 's/^/    /' "$tmp/err1" | tail -5; }

# 2. SIGTERM on the error screen ends the game as it ends a run (143).
"$bin" --stage "$tmp/bad.json" --data-dir "$tmp/d2" >"$tmp/out2" 2>"$tmp/err2" </dev/null &
game=$!
await_error_screen 300 850 || fail "no error screen for the second run"
kill -TERM "$game"
await_exit SIGTERM
[ "$status" = 143 ] || fail "exit $status after SIGTERM, expected 143"

[ "$failures" -eq 0 ] || exit 1
echo "error screen: shown in a window, closed by Escape (exit 1) and by SIGTERM (exit 143)"
