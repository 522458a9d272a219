#!/usr/bin/env bash
# Peak memory (maximum resident set) of the windowed game playing by itself for N frames.
# Needs a display; without one it starts Xvfb when it is installed. Usage: bench/windowed_memory.sh [frames]
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-1800}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "no display and no Xvfb"; exit 1; }
  Xvfb :77 -screen 0 600x1000x24 >/dev/null 2>&1 & xvfb=$!
  export DISPLAY=:77
  sleep 1
fi
/usr/bin/time -f "%M" -o "$tmp/rss" ./build/stretchcar --offline --autoplay --frames "$frames" --data-dir "$tmp/data" >/dev/null 2>&1
echo "windowed game, $frames frames: peak resident memory $(( $(cat "$tmp/rss") / 1024 )) MB"
