#!/usr/bin/env bash
# A headless run loads Main, fades in, exits 0, and two runs give the same event log.
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --frames 120 --data-dir "$tmp/data1" --events "$tmp/a.jsonl"
"$bin" --headless --frames 120 --data-dir "$tmp/data2" --events "$tmp/b.jsonl"
grep -q '"event":"scene_loaded","scene":"Main"' "$tmp/a.jsonl"
grep -q '"event":"fade_in_end"' "$tmp/a.jsonl"
cmp "$tmp/a.jsonl" "$tmp/b.jsonl"
echo "headless start: ok ($(wc -l < "$tmp/a.jsonl") events)"
