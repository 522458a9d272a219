#!/usr/bin/env bash
# The HUD's pause button held down: after a long press (0.6 s) the screen is saved as F12 saves it
# and offered for sharing (a "share" event of the chooser with the saved picture), and the release
# does not pause; a short tap of the same button afterwards still pauses.
set -euo pipefail
source "$(dirname "$0")/lib/work.sh"
start_work "$@"

# Screen pixels at 750 x 1334, origin bottom-left: start, then the pause button held for 50 frames
# (0.83 s), then tapped (3 frames).
cat > "$work/input.jsonl" <<'JSON'
{"frame":60,"type":"down","x":375.0,"y":600.0}
{"frame":62,"type":"up","x":375.0,"y":600.0}
{"frame":100,"type":"down","x":670.0,"y":1042.0}
{"frame":150,"type":"up","x":670.0,"y":1042.0}
{"frame":200,"type":"down","x":670.0,"y":1042.0}
{"frame":203,"type":"up","x":670.0,"y":1042.0}
JSON
"$bin" --headless --frames 240 --size 750x1334 --assets "$src/assets" --data-dir "$work/data" \
  --input "$work/input.jsonl" --events "$work/events.log" >/dev/null

fail() { echo "pause_long_press: $1" >&2; grep -v '"event":"frame"' "$work/events.log" | grep -v '"event":"car' >&2 || true; exit 1; }
frame_of() { grep "\"event\":\"$1\"" "$work/events.log" | head -1 | sed 's/^{"frame":\([0-9]*\),.*/\1/'; }
shot="$(grep '"event":"screenshot"' "$work/events.log" || true)"
case "$shot" in *'"result":"ok"'*) ;; *) fail "the long press took no screenshot: $shot" ;; esac
[ "$(grep -c '"event":"screenshot"' "$work/events.log")" = 1 ] || fail "one long press took more than one screenshot"
# Held from frame 100: the picture is taken 0.6 s later, while the finger is still down.
taken="$(frame_of screenshot)"
{ [ "$taken" -ge 135 ] && [ "$taken" -lt 150 ]; } || fail "the screenshot came at frame $taken, not after 0.6 s of holding"
share="$(grep '"event":"share"' "$work/events.log" || true)"
case "$share" in *'"target":"chooser"'*'"result":"0"'*) ;; *) fail "the screenshot was not offered for sharing: $share" ;; esac
path="$(sed 's/.*"path":"\([^"]*\)".*/\1/' <<<"$shot")"
case "$share" in *"\"path\":\"$path\""*) ;; *) fail "the share did not offer the saved picture $path: $share" ;; esac
[ -s "$path" ] || fail "the saved picture $path is missing"
# No pause from the long press; the tap at frame 200 pauses.
paused="$(frame_of pause)"
[ -n "$paused" ] || fail "the tap after the long press did not pause"
[ "$paused" -ge 200 ] || fail "the long press paused the game (frame $paused)"
echo "pause_long_press: screenshot at frame $taken, shared, and the tap paused at frame $paused"
