#!/usr/bin/env bash
# The stroke-family tool measures the same thing every time: a trial played twice in a row in one
# worker plays alike (at 30 fps, where the game's resolution adjustment finds the device slow and
# lowers the screen's resolution when the game goes), and the per-trial table is byte for byte the
# same with one worker or three, and for a stage played alone or inside a list.
set -euo pipefail
bin="$1"
tool="$(dirname "$bin")/tools/strokefamily/stroke_family"
if [[ ! -x "$tool" ]]; then
  echo "stroke_family_repeat: $tool is not built; skipped" >&2
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Stage 1 (the tutorial), a bounce pad (13) and a moving platform with a bounce pad (21).
if ! "$tool" --check-repeat --solutions --strokes 2 --frame-time 0.03333333333333333 --stages 1,13,21 --jobs 2 \
  > "$work/repeat.txt"; then
  cat "$work/repeat.txt" >&2
  exit 1
fi

"$tool" --strokes 6 --stages 2,13 --jobs 1 --csv "$work/one.csv" > /dev/null
"$tool" --strokes 6 --stages 2,13 --jobs 3 --csv "$work/three.csv" > /dev/null
if ! cmp -s "$work/one.csv" "$work/three.csv"; then
  echo "stroke_family_repeat: --jobs 1 and --jobs 3 differ:" >&2
  diff "$work/one.csv" "$work/three.csv" >&2 || true
  exit 1
fi
"$tool" --strokes 6 --stages 13 --jobs 3 --csv "$work/alone.csv" > /dev/null
if ! diff <(grep '^13,' "$work/one.csv") <(grep '^13,' "$work/alone.csv") > "$work/diff.txt"; then
  echo "stroke_family_repeat: stage 13 alone differs from stage 13 after stage 2:" >&2
  cat "$work/diff.txt" >&2
  exit 1
fi
echo "stroke_family_repeat: 6 trials played twice alike; 12 trials the same with 1 and 3 workers; stage 13 alone as in a list"
