#!/usr/bin/env bash
# Room comment frames from bytes to typed replies on one core, beside parsing the same JSON bodies alone.
set -euo pipefail
build=${1:?usage: bench/channel.sh BUILD_DIR}
target=100000

cmake --build "$build" --target channel-bench >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)
"${pin[@]}" "$build/bin/channel-bench" --benchmark_format=json --benchmark_min_time=1 >"$out"

python3 - "$out" "$target" <<'PY'
import json, sys
runs = {b["name"]: b["items_per_second"] for b in json.load(open(sys.argv[1]))["benchmarks"]}
target = float(sys.argv[2])
frames, peer = runs["commentFramesToTypedReplies"], runs["jsonParseAlone"]
print(f"comment frames to typed replies: {frames:,.0f}/s   target >= {target:,.0f}/s   "
      f"{'met' if frames >= target else 'MISSED'}")
print(f"peer, parsing the same JSON bodies alone: {peer:,.0f}/s   ratio {frames / peer:.2f}")
sys.exit(0 if frames >= target else 1)
PY
