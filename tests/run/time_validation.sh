#!/usr/bin/env bash
# The clock check against a real time server: Debian's chrony, started here on 127.0.0.1 at a free high
# port with -x (it never touches this machine's clock), with its own config, pid, socket and log files
# in a temporary folder, and stopped by its pid. The game headless with --ntp-server logs Success; with
# its clock shifted by faketime it logs the shift; with --offline it logs OffLine; without --ntp-server
# a headless run asks nobody.
set -euo pipefail
bin="$1"
PATH="$PATH:/usr/sbin:/sbin"
tmp="$(mktemp -d)"
chrony_pid=""
cleanup() {
  if [ -n "$chrony_pid" ]; then kill "$chrony_pid" 2>/dev/null || true; wait "$chrony_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# chronyd drops root privileges to its own user unless told to stay; a non-root run skips its root check.
if [ "$(id -u)" -eq 0 ]; then user_opts=(-u root); else user_opts=(-U); fi
start_chrony() {
  port="$1"
  cat > "$tmp/chrony.conf" <<CONF
port $port
bindaddress 127.0.0.1
local stratum 8
allow 127.0.0.1
cmdport 0
bindcmdaddress $tmp/chronyd.sock
pidfile $tmp/chronyd.pid
driftfile $tmp/chrony.drift
CONF
  : > "$tmp/chronyd.log"
  chronyd -x -n -f "$tmp/chrony.conf" -l "$tmp/chronyd.log" "${user_opts[@]}" &
  chrony_pid=$!
  for _ in $(seq 50); do
    grep -q "Could not" "$tmp/chronyd.log" && break
    [ -s "$tmp/chronyd.pid" ] && return 0
    sleep 0.1
  done
  kill "$chrony_pid" 2>/dev/null || true
  wait "$chrony_pid" 2>/dev/null || true
  chrony_pid=""
  return 1
}
started=""
for _ in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 40000))
  if start_chrony "$port"; then started=1; break; fi
done
[ -n "$started" ] || { echo "chronyd did not start:"; cat "$tmp/chronyd.log"; exit 1; }

# One headless run; prints its time_validation line. The virtual clock runs far ahead of the real one
# (120 frames take a few milliseconds) while the server's answer comes in real time, so the run is
# long enough in real time (30,000 title frames: about half a second) for a busy machine's chronyd to
# answer; the check's own time-outs are real time and much longer.
check() {
  local name="$1"; shift
  "$@" --headless --frames 30000 --data-dir "$tmp/data-$name" --events "$tmp/$name.jsonl"
  grep '"event":"time_validation"' "$tmp/$name.jsonl" || true
}
expect() {
  local name="$1" result="$2"; shift 2
  local line
  line="$(check "$name" "$@")"
  if ! grep -q "\"result\":\"$result\"" <<<"$line"; then
    echo "$name: expected $result, got: ${line:-no time_validation event}"
    cat "$tmp/chronyd.log"
    exit 1
  fi
  echo "$name: $line"
}

server="127.0.0.1:$port"
expect real Success "$bin" --ntp-server "$server"
grep -q "\"server\":\"$server\"" "$tmp/real.jsonl"
# The game's clock moved by libfaketime (the monotonic clock stays real: the time-outs are real).
export FAKETIME_DONT_FAKE_MONOTONIC=1
expect ahead_4m59s Success faketime -f "+299" "$bin" --ntp-server "$server"
expect ahead_5m1s HardwareTimeShiftLater faketime -f "+301" "$bin" --ntp-server "$server"
expect behind_6m HardwareTimeShiftFaster faketime -f "-360" "$bin" --ntp-server "$server"
expect offline OffLine "$bin" --ntp-server "$server" --offline
[ -z "$(check quiet "$bin")" ] || { echo "a headless run without --ntp-server must not check the time"; exit 1; }
echo "time validation against chronyd on $server: ok"
