#!/usr/bin/env bash
# Flinging a member's page through 200 posts with covers under Xvfb, beside the home tab's hot grid in the same run.
#
#   bench/userpage.sh BUILD_DIR
#
# Figure: the 99th percentile of the frame times of the member's page, as a ratio to the home grid's (target at
# most 1.2). Both draw in software, so their frame times follow whatever else the machine runs: the two fling side by
# side, each on a display of its own, so that both meet the same load, three times over. The figure is the middle
# ratio of the three, printed with the lowest and highest.
set -euo pipefail
build=${1:?usage: bench/userpage.sh BUILD_DIR}
cmake --build "$build" --target userpage-bench feed-bench >/dev/null

p99() { awk '{ for (i = 1; i < NF; ++i) if ($i == "p99") print $(i + 1) }' <<<"$1"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ratios=() pages=() grids=()
for run in 1 2 3; do
    "$build/bin/userpage-bench" 10 >"$work/ours" &
    ours_pid=$!
    "$build/bin/feed-bench" 10 >"$work/peer"
    wait "$ours_pid"
    o=$(p99 "$(cat "$work/ours")") p=$(p99 "$(cat "$work/peer")")
    pages+=("$o") grids+=("$p")
    ratios+=("$(python3 -c "print(round($o / max($p, 0.1), 2))")")
done
read -r middle low high < <(python3 -c 'import sys; r = sorted(map(float, sys.argv[1:])); print(r[1], r[0], r[2])' "${ratios[@]}")
verdict=$(python3 -c "print('ok' if $middle <= 1.2 else 'MISSED')")
printf 'fling through 200 posts, three runs side by side: p99 frame %s ms on the member page, %s ms on the home grid: ratio %.2f (runs %.2f to %.2f; target <= 1.2) %s\n' \
    "${pages[*]}" "${grids[*]}" "$middle" "$low" "$high" "$verdict"
[[ $verdict == ok ]]
