#!/usr/bin/env bash
# F12 in a recording: a headless replay takes the screenshot, copies it into the pictures folder
# under "Stretch Car/" and names it in a screenshot event; the picture is the frame that run draws,
# and a second replay saves the same picture again.
set -euo pipefail
source "$(dirname "$0")/lib/work.sh"
start_work "$@"

echo '{"frame":100,"type":"key","key":"F12"}' > "$work/f12.jsonl"
for run in a b; do
  "$bin" --headless --frames 130 --assets "$src/assets" --data-dir "$work/data-$run" \
    --input "$work/f12.jsonl" --events "$work/$run.log" --screenshot-every 1 --screenshot-dir "$work/frames-$run"
done

shopt -s nullglob
pictures=("$work/pictures/Stretch Car/"*.png)
if [ ${#pictures[@]} -ne 2 ]; then
  echo "screenshot_key: expected two pictures in the pictures folder, found ${#pictures[@]}" >&2
  ls -la "$work/pictures" >&2 || true
  exit 1
fi
for run in a b; do
  line="$(grep '"event":"screenshot"' "$work/$run.log" || true)"
  case "$line" in
    *'"result":"ok"'*) ;;
    *) echo "screenshot_key: run $run logged no saved screenshot: $line" >&2; exit 1 ;;
  esac
done
if ! cmp -s "${pictures[0]}" "${pictures[1]}"; then
  echo "screenshot_key: the two replays saved different pictures" >&2
  exit 1
fi
# Pressed in frame 100, the screenshot shows frame 100 as the screenshot of that frame does, byte for
# byte (both are written by the same encoder).
if ! cmp -s "${pictures[0]}" "$work/frames-a/frame_000100.png"; then
  echo "screenshot_key: the saved picture is not frame 100 of the run" >&2
  exit 1
fi
echo "screenshot_key: F12 saved ${pictures[0]##*/}"
