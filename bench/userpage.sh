#!/usr/bin/env bash
# Flinging a member's page through 200 posts with covers under Xvfb, beside the home tab's hot grid in the same run.
#
#   bench/userpage.sh BUILD_DIR
#
# Figure: the 99th percentile of the frame times of the member's page, as a ratio to the home grid's (target at
# most 1.2).
set -euo pipefail
build=${1:?usage: bench/userpage.sh BUILD_DIR}
cmake --build "$build" --target userpage-bench feed-bench >/dev/null

p99() { awk '{ for (i = 1; i < NF; ++i) if ($i == "p99") print $(i + 1) }' <<<"$1"; }
ours=$("$build/bin/userpage-bench" 10)
peer=$("$build/bin/feed-bench" 10)
o=$(p99 "$ours") p=$(p99 "$peer")
ratio=$(python3 -c "print(round($o / max($p, 0.1), 2))")
verdict=$(python3 -c "print('ok' if $ratio <= 1.2 else 'MISSED')")
printf 'fling through 200 posts: p99 frame %.1f ms on the member page, %.1f ms on the home grid: ratio %.2f (target <= 1.2) %s\n' \
    "$o" "$p" "$ratio" "$verdict"
[[ $verdict == ok ]]
