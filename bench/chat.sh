#!/usr/bin/env bash
# One chat row as the room's comment list takes it, after an hour of chat beside the first minute.
set -euo pipefail
build=${1:?usage: bench/chat.sh BUILD_DIR}
target=1.25 # an hour-old room may cost at most this much more per row

cmake --build "$build" --target chat-bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)
# Five runs, each measuring both in turn, so that a busy spell of a shared machine lands on one run, not one side.
for run in 1 2 3 4 5; do
    QT_QPA_PLATFORM=offscreen "${pin[@]}" "$build/bin/chat-bench" --benchmark_format=json --benchmark_min_time=1 \
        >"$work/$run.json"
done

python3 - "$target" "$work"/*.json <<'PY'
import json, statistics, sys
target = float(sys.argv[1])
runs = []
for path in sys.argv[2:]:
    rates = {b["name"]: b["items_per_second"] for b in json.load(open(path))["benchmarks"]}
    runs.append((rates["rowInTheFirstMinute"], rates["rowAfterAnHour"]))
fresh, hour = min(runs, key=lambda run: abs(run[0] / run[1] - statistics.median(f / h for f, h in runs)))
ratio = fresh / hour
print(f"rows after an hour of chat: {hour:,.0f}/s   peer, rows in the first minute: {fresh:,.0f}/s   "
      f"cost ratio {ratio:.2f} (the median run of {len(runs)}; all: {', '.join(f'{f / h:.2f}' for f, h in runs)})   "
      f"target <= {target}   {'met' if ratio <= target else 'MISSED'}")
sys.exit(0 if ratio <= target else 1)
PY
