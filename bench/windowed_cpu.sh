#!/usr/bin/env bash
# CPU (% of one core), first paint and peak memory of the windowed game, beside the floors measured in
# the same run: a bare SDL2 window cleared and presented at 60 fps, on GL and on the software
# framebuffer (build/bench/window_floor). Each case runs RUNS times for FRAMES frames (60 fps); the
# medians are printed, with the game's figures as ratios to the floor of the renderer it chose, and
# then each target beside its figure: the busiest stage at 450x800 and at 1080x1920 as shares of a
# core, the still title as a ratio to the bare window, over the whole run (start-up and fade-in included)
# and once started (its resting screen alone, against the bare window over the same seconds).
# Needs a display; without one it starts Xvfb (`bash scripts/deps.sh --window` installs it), large
# enough for a 1080x1920 window at its own size.
# Usage: bench/windowed_cpu.sh [frames] [runs] [busiest stage number]
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-1200}"
runs="${2:-5}"
stage="${3:-12}"
game=./build/stretchcar
floor=./build/bench/window_floor
[ -x "$game" ] && [ -x "$floor" ] || { echo "build first: bash scripts/build.sh"; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "no display and no Xvfb (bash scripts/deps.sh --window)"; exit 1; }
  Xvfb :78 -screen 0 2400x2200x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
  export DISPLAY=:78
  sleep 1
fi

median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "nan"; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

# run NAME COMMAND...: RUNS runs; writes NAME.cpu, NAME.paint, NAME.rss (one figure a line).
run() {
  local name="$1"; shift
  for i in $(seq "$runs"); do
    rm -rf "$tmp/data"
    /usr/bin/time -f "%e %U %S %M" -o "$tmp/time" "$@" >"$tmp/out" 2>&1 || { echo "$name failed:"; cat "$tmp/out"; exit 1; }
    read -r wall user sys rss < "$tmp/time"
    awk -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN {printf "%.1f\n", 100 * (u + s) / w}' >> "$tmp/$name.cpu"
    echo $(( rss / 1024 )) >> "$tmp/$name.rss"
    grep -o 'first frame shown [0-9.]*' "$tmp/out" | grep -o '[0-9.]*$' | head -1 >> "$tmp/$name.paint" || true
  done
}
# settled NAME COMMAND...: RUNS runs; writes NAME.settled: the share of a core the process (all its
# threads) took from 4 s after its start to 1 s before its end, read from the scheduler's nanosecond
# counters, so the one-off start-up (loading, the fade-in) is left out and only the resting screen counts.
settled() {
  local name="$1"; shift
  local from=4 to
  to=$(awk -v f="$frames" 'BEGIN {print f / 60 - 1}')
  awk -v a="$from" -v b="$to" 'BEGIN {exit !(b > a + 1)}' || { echo "settled: $frames frames are too few (at least 420)"; exit 1; }
  for i in $(seq "$runs"); do
    rm -rf "$tmp/data"
    "$@" >"$tmp/out" 2>&1 & local pid=$!
    sleep "$from"; local a0 t0; a0=$(oncpu "$pid"); t0=$(date +%s.%N)
    sleep "$(awk -v a="$from" -v b="$to" 'BEGIN {print b - a}')"; local a1 t1; a1=$(oncpu "$pid"); t1=$(date +%s.%N)
    wait "$pid" || { echo "$name failed:"; cat "$tmp/out"; exit 1; }
    awk -v a0="$a0" -v a1="$a1" -v t0="$t0" -v t1="$t1" 'BEGIN {printf "%.2f\n", 100 * (a1 - a0) / 1e9 / (t1 - t0)}' >> "$tmp/$name.settled"
  done
}
oncpu() {  # nanoseconds on a processor so far, all threads of process $1
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f", n}'
}
report() {
  local name="$1" label="$2"
  printf "%-44s first paint %6s s   CPU %5s %%   peak RSS %4s MiB\n" "$label" \
    "$(median < "$tmp/$name.paint")" "$(median < "$tmp/$name.cpu")" "$(median < "$tmp/$name.rss")"
}
ratio() {  # ratio NAME FLOOR FIELD
  awk -v a="$(median < "$tmp/$1.$3")" -v b="$(median < "$tmp/$2.$3")" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "nan"}'
}

run floor_gl "$floor" gl "$frames"
run floor_sw "$floor" software "$frames"
run title "$game" --offline --verbose --frames "$frames" --data-dir "$tmp/data"
run play "$game" --offline --verbose --autoplay --stage-number "$stage" --frames "$frames" --data-dir "$tmp/data"
run play_wide "$game" --offline --verbose --autoplay --stage-number "$stage" --frames "$frames" --size 1600x900 --data-dir "$tmp/data"
run play_big "$game" --offline --verbose --autoplay --stage-number "$stage" --frames "$frames" --size 1080x1920 --data-dir "$tmp/data"
run play_gl "$game" --offline --verbose --renderer gl --autoplay --stage-number "$stage" --frames "$frames" --data-dir "$tmp/data"
settled floor_sw_settled "$floor" software "$frames"
settled title_settled "$game" --offline --frames "$frames" --data-dir "$tmp/data"
chosen="$("$game" --offline --verbose --frames 2 --data-dir "$tmp/data" 2>&1 | grep -o 'renderer: [a-z]*' | head -1 | cut -d' ' -f2 || true)"
floor_of_choice=floor_sw
[ "$chosen" = "gl" ] && floor_of_choice=floor_gl

echo "windowed, $frames frames ($runs runs each, medians); the game chose the '$chosen' renderer"
report floor_gl "bare SDL2 window, GL"
report floor_sw "bare SDL2 window, software framebuffer"
report title "game, title screen doing nothing"
report play "game, autoplay from stage $stage"
report play_wide "game, autoplay from stage $stage, 1600x900 window"
report play_big "game, autoplay from stage $stage, 1080x1920"
report play_gl "game, autoplay from stage $stage, --renderer gl"
echo "ratios to the floor of the chosen renderer ($floor_of_choice):"
echo "  title: CPU $(ratio title $floor_of_choice cpu)x, first paint $(ratio title $floor_of_choice paint)x, peak RSS $(ratio title $floor_of_choice rss)x"
echo "  title once started (4 s after start to 1 s before the end): CPU $(median < "$tmp/title_settled.settled") % against the bare window's $(median < "$tmp/floor_sw_settled.settled") %, $(ratio title_settled floor_sw_settled settled)x"
echo "  play:  CPU $(ratio play $floor_of_choice cpu)x, peak RSS $(ratio play $floor_of_choice rss)x"
echo "  play in a 1600x900 window (portrait screen between bars): CPU $(ratio play_wide $floor_of_choice cpu)x"
echo "  play on GL against the GL floor: CPU $(ratio play_gl floor_gl cpu)x"
# target LABEL FIGURE LIMIT UNIT: one line, the figure beside its target and whether it is met.
target() {
  awk -v l="$1" -v f="$2" -v t="$3" -v u="$4" 'BEGIN {printf "  %-40s %7s%s   target <= %s%s   %s\n", l, f, u, t, u, (f + 0 <= t + 0 ? "met" : "NOT MET")}'
}
echo "targets (the software renderer; the bare window is the software framebuffer's):"
target "stage $stage, 450x800 window, CPU" "$(median < "$tmp/play.cpu")" 6 " %"
target "stage $stage, 1080x1920 window, CPU" "$(median < "$tmp/play_big.cpu")" 12 " %"
target "still title / bare window, CPU, whole run" "$(ratio title floor_sw cpu)" 1.5 "x"
target "still title / bare window, CPU, once started" "$(ratio title_settled floor_sw_settled settled)" 1.5 "x"
