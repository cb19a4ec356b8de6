#!/usr/bin/env bash
# Flinging the photo picker's grid through a library of 2,000 photos under Xvfb, beside the home feed's hot grid
# flung in the same run.
#
#   bench/photos.sh BUILD_DIR
#
# Figure: the picker's 99th percentile frame time over the home feed's (target at most 1.2).
set -euo pipefail
build=${1:?usage: bench/photos.sh BUILD_DIR}
cmake --build "$build" --target photos-bench feed-bench >/dev/null

peer=$("$build/bin/feed-bench" 10)
ours=$("$build/bin/photos-bench" 10)
p99() { awk '{ for (i = 1; i < NF; ++i) if ($i == "p99") print $(i + 1) }' <<<"$1"; }
o=$(p99 "$ours") p=$(p99 "$peer")
ratio=$(python3 -c "print($o / max($p, 0.1))")
verdict=$(python3 -c "print('ok' if $ratio <= 1.2 else 'MISSED')")
printf 'fling through 2,000 photos: p99 frame %.1f ms, home feed %.1f ms: ratio %.2f (target <= 1.2) %s\n' \
    "$o" "$p" "$ratio" "$verdict"
[[ $verdict == ok ]]
