#!/usr/bin/env bash
# One chat row as the room's comment list takes it, after an hour of chat beside the first minute.
set -euo pipefail
build=${1:?usage: bench/chat.sh BUILD_DIR}
target=1.25 # an hour-old room may cost at most this much more per row

cmake --build "$build" --target chat-bench >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)
QT_QPA_PLATFORM=offscreen "${pin[@]}" "$build/bin/chat-bench" --benchmark_format=json --benchmark_min_time=1 >"$out"

python3 - "$out" "$target" <<'PY'
import json, sys
runs = {b["name"]: b["items_per_second"] for b in json.load(open(sys.argv[1]))["benchmarks"]}
target = float(sys.argv[2])
fresh, hour = runs["rowInTheFirstMinute"], runs["rowAfterAnHour"]
ratio = fresh / hour
print(f"rows after an hour of chat: {hour:,.0f}/s   peer, rows in the first minute: {fresh:,.0f}/s   "
      f"cost ratio {ratio:.2f}   target <= {target}   {'met' if ratio <= target else 'MISSED'}")
sys.exit(0 if ratio <= target else 1)
PY
