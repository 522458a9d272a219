#!/usr/bin/env bash
# Heavy content, loaded headless for one frame: the peak memory the load takes (the run's maximum
# resident set less that of the same run on the first shipped stage), that peak over the file's size,
# and the run's wall time less the plain run's, beside the floors the loader is held to (a peak of at
# most 20 times the file's size; 10^5 empty children in 2 s). Files beyond a limit are refused: their
# peak and time are those of the refusal. (A run of one frame ends before the physics' first step; its
# time includes the end of the run, which is held to linear time, Box2D bodies never stepped included.)
# Usage: bash bench/heavy_load.sh [BUILD_DIR] [CASE ...]   (default build/, every case)
#   cases: children_1e5 children_2e5 children_1e6 coins_1e5 joints_5e4 file_200mb recording_1e7 recording_limit
#          edge_1e5
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
shift || true
game="$PWD/$build/stretchcar"
[ -x "$game" ] || { echo "no game at $game: build first" >&2; exit 2; }
cases=("$@")
[ ${#cases[@]} -eq 0 ] && cases=(children_1e5 children_2e5 children_1e6 coins_1e5 joints_5e4 file_200mb recording_1e7 recording_limit edge_1e5)
tmp="$(mktemp -d /tmp/heavy_load.XXXXXX)"
trap 'rm -rf "$tmp"' EXIT

# Writes the case's file into $tmp and prints its path.
make_case() {
  python3 - "$1" "$tmp" <<'EOF'
import json, sys
case, tmp = sys.argv[1], sys.argv[2]
stage = json.load(open("assets/Stages/Stage01.json"))
def write_stage(name, extra):
    stage["children"].extend(extra)
    path = f"{tmp}/{name}.json"
    with open(path, "w") as f:
        json.dump(stage, f, separators=(",", ":"))
    print(path)
if case.startswith("children_"):
    n = int(float(case.split("_")[1]))
    write_stage(case, [{"name": f"E{i}"} for i in range(n)])
elif case == "coins_1e5":
    # On a grid a unit apart, clear of one another (coins overlapping by the hundred would measure the
    # physics' pair finding instead).
    write_stage(case, [{"template": "Stages/Parts/Coin.json", "name": f"C{i}", "position": [i % 1000, 2 + i // 1000, 0]}
                       for i in range(100000)])
elif case == "joints_5e4":
    # 5·10^4 small bodies (about as many as a stage file's size allows), each hinged to the world, in
    # rows clear of one another.
    write_stage(case, [{"name": f"J{i}", "position": [i % 1000, 50 + 2 * (i // 1000), 0],
                        "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2},
                                       {"type": "HingeJoint2D"}]} for i in range(50000)])
elif case == "edge_1e5":
    # A ground line of 10^5 points 0.001 apart (all of them too close).
    pts = [[i * 0.001, -2] for i in range(100000)]
    write_stage(case, [{"name": "Ground", "components": [{"type": "EdgeCollider2D", "points": pts}]}])
elif case == "file_200mb":
    # A stage whose last child carries a 200 MB name.
    path = f"{tmp}/{case}.json"
    text = json.dumps(stage, separators=(",", ":"))
    with open(path, "w") as f:
        f.write(text[:-2] + ',{"name":"' + "x" * (200 << 20) + '"}]}')
    print(path)
elif case.startswith("recording_"):
    # 10^7 presses and releases, or as many short lines as the recording limit allows.
    n = 10_000_000 if case == "recording_1e7" else 2_000_000
    path = f"{tmp}/{case}.rec"
    with open(path, "w") as f:
        for i in range(n):
            f.write('{"frame":%d,"type":"%s","x":200,"y":400}\n' % (i // 2 + 1, "down" if i % 2 == 0 else "up")
                    if case == "recording_1e7" else '{"frame":%d,"type":"up"}\n' % (i + 1))
    print(path)
EOF
}

# Runs the game on one file for one frame: "peak_kb seconds exit_status".
run() {
  local args=("$@")
  rm -rf "$tmp/data"
  local start end status=0
  start=$(date +%s.%N)
  /usr/bin/time -f "%M" -o "$tmp/rss" "$game" --headless --offline --frames 1 --data-dir "$tmp/data" "${args[@]}" \
    >/dev/null 2>"$tmp/stderr" || status=$?
  end=$(date +%s.%N)
  echo "$(tail -1 "$tmp/rss") $(echo "$end - $start" | bc -l) $status"
}

read -r base_kb base_s _ < <(run --stage assets/Stages/Stage01.json)
printf "plain run (Stage01): peak %d MB, %.2f s\n" $((base_kb / 1024)) "$base_s"
printf "%-16s %9s %10s %8s %8s %6s  %s\n" case file_MB load_MB ratio load_s exit "first line on stderr"
for c in "${cases[@]}"; do
  file="$(make_case "$c")"
  if [[ "$c" == recording_* ]]; then read -r kb s status < <(run --input "$file")
  else read -r kb s status < <(run --stage "$file"); fi
  bytes=$(stat -c %s "$file")
  load_kb=$((kb > base_kb ? kb - base_kb : 0))
  ratio=$(echo "$load_kb * 1024 / $bytes" | bc -l)
  load_s=$(echo "$s - $base_s" | bc -l)
  printf "%-16s %9.1f %10.1f %8.2f %8.2f %6s  %s\n" "$c" "$(echo "$bytes / 1048576" | bc -l)" "$(echo "$load_kb / 1024" | bc -l)" \
    "$ratio" "$load_s" "$status" "$(head -c 150 "$tmp/stderr" | head -1)"
  rm -f "$file"
done
echo "floors: load_MB / file_MB (ratio) at most 20; children_1e5 load_s at most 2"
