#!/usr/bin/env bash
# The same strokes give the same outcome at any frame rate: the bot draws every catalogue stage's
# stored solution at 20, 30, 40, 60, 90, 120 and 144 frames per second, on devices whose frames
# waver between 1/60 and 1/20 s (three seeds) and on one with hitches of up to 100 ms, and every stage
# is cleared without a single failure on the way. The bot keeps a person's time (a finger's speed, reaction times) whatever the rate.
# Labels: content
set -euo pipefail
bin="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/xdg"
stages=$(grep -c '"Stages/Stage[0-9]*\.json"' "$src/assets/scenes/Main.json")
[ "$stages" -ge 1 ] || { echo "frame_rates: no catalogue stages found" >&2; exit 1; }
# Each with its frame budget: 100 s of play, enough for the longest stage and its slow motions.
configs=("2000 --frame-time 0.05" "3000 --frame-time 0.0333333" "4000 --frame-time 0.025" "6000 --frame-time 0.0166667"
         "9000 --frame-time 0.0111111" "12000 --frame-time 0.00833333" "14400 --frame-time 0.00694444"
         "6000 --frame-jitter 0.0166667:0.05:1" "6000 --frame-jitter 0.0166667:0.05:2" "6000 --frame-jitter 0.0166667:0.05:3" "6000 --frame-jitter 0.0166667:0.1:4")
jobs=()
for c in "${!configs[@]}"; do
  for n in $(seq 1 "$stages"); do jobs+=("$c $n"); done
done
run_one() {
  local c="$1" n="$2"
  local d="$work/run-$c-$n" frames="${configs[$c]%% *}" rate="${configs[$c]#* }"
  mkdir -p "$d"
  # shellcheck disable=SC2086
  "$bin" --headless --autoplay --offline --stage-number "$n" --data-dir "$d/data" $rate --frames "$frames" \
    --events "$d/events.jsonl" >/dev/null 2>"$d/stderr" || { echo "FAIL $rate stage $n: exit $?"; return; }
  # Up to the first goal: the stage's own clear, with no failure before it.
  local upto
  upto=$(sed -n '1,/"state":"Goal"/p' "$d/events.jsonl")
  if ! grep -q '"state":"Goal"' <<<"$upto"; then
    echo "FAIL $rate stage $n: not cleared ($(grep -o '"reason":"[a-z]*"' "$d/events.jsonl" | head -3 | tr '\n' ' '))"
  elif grep -q '"event":"fail"' <<<"$upto"; then
    echo "FAIL $rate stage $n: cleared after a failure ($(grep -o '"reason":"[a-z]*"' <<<"$upto" | head -3 | tr '\n' ' '))"
  fi
  rm -rf "$d"
}
export -f run_one
export bin work
export CONFIGS_DECL="$(declare -p configs)"
parallel_jobs=$(( $(nproc) > 2 ? $(nproc) - 1 : 2 ))
printf '%s\n' "${jobs[@]}" | xargs -P "$parallel_jobs" -L 1 bash -c 'eval "$CONFIGS_DECL"; run_one "$0" "$1"' > "$work/report"
# The same seed gives the same run.
for k in a b; do
  "$bin" --headless --autoplay --offline --stage-number 2 --data-dir "$work/same-$k" --frame-jitter 0.0166667:0.05:9 \
    --frames 900 --events "$work/same-$k.jsonl" >/dev/null 2>&1
done
cmp -s "$work/same-a.jsonl" "$work/same-b.jsonl" || echo "FAIL --frame-jitter: two runs with one seed differ" >> "$work/report"
if [ -s "$work/report" ]; then
  sort "$work/report" >&2
  echo "frame_rates: $(wc -l < "$work/report") of ${#jobs[@]} runs did not clear cleanly" >&2
  exit 1
fi
echo "frame_rates: $stages stages cleared by their solutions at ${#configs[@]} frame rates and jitters (${#jobs[@]} runs)"
