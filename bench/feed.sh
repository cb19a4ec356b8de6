#!/usr/bin/env bash
# Flinging the home tab's hot grid through 200 tiles with covers under Xvfb, beside the same grid without covers.
#
#   bench/feed.sh BUILD_DIR
#
# Figure: the 99th percentile of the frame times while flinging with covers (target at most 33 ms), printed beside
# the peer without pictures, which shows what the covers cost.
set -euo pipefail
build=${1:?usage: bench/feed.sh BUILD_DIR}
cmake --build "$build" --target feed-bench >/dev/null
bench=$build/bin/feed-bench

ours=$("$bench" 10)
peer=$("$bench" --no-covers 10)
p99() { awk '{ for (i = 1; i < NF; ++i) if ($i == "p99") print $(i + 1) }' <<<"$1"; }
o=$(p99 "$ours") p=$(p99 "$peer")
verdict=$(python3 -c "print('ok' if $o <= 33 else 'MISSED')")
printf 'fling through 200 tiles: p99 frame %.1f ms with covers, %.1f ms without: ratio %.2f (target <= 33 ms) %s\n' \
    "$o" "$p" "$(python3 -c "print($o / max($p, 0.1))")" "$verdict"
[[ $verdict == ok ]]
