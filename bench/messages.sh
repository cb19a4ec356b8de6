#!/usr/bin/env bash
# The chat stores with 100 and with 100,000 stored messages over 500 conversations, and private messages from one
# member to another through the room server on loopback beside a room comment's fan-out, both at 200 a second.
#
#   bench/messages.sh BUILD_DIR [--short]
#
# Targets: the unread counts, the conversation lists and the newest page of one conversation each cost at most 1.5
# times as much at 100,000 messages as at 100; the 99th percentile of a private message's delivery is at most 1.5
# times that of a comment's fan-out in the same run; a conversation of 10,000 messages, opened on the chat page under
# Xvfb and pulled to its first row, holds a 99th-percentile frame at most 1.2 times the home grid's in the same run.
set -euo pipefail
build=${1:?usage: bench/messages.sh BUILD_DIR [--short]}
shift
cmake --build "$build" --target messages-bench feed-bench >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bin/messages-bench" "$@" >"$out"
scroll=$("$build/bin/messages-bench" --scroll 240 2>/dev/null)
feed=$("$build/bin/feed-bench" 10 2>/dev/null)
p99() { awk '{ for (i = 1; i < NF; ++i) if ($i == "p99") print $(i + 1) }' <<<"$1"; }
echo "scroll.p99 $(p99 "$scroll")" >>"$out"
echo "feed.p99 $(p99 "$feed")" >>"$out"
echo "scroll.complete $(grep -c 'rows 10000 of 10000' <<<"$scroll")" >>"$out"

python3 - "$out" <<'PY'
import sys
figures = {}
for line in open(sys.argv[1]):
    name, _, value = line.strip().partition(" ")
    if value:
        figures[name] = float(value)
missed = 0
def verdict(ok):
    global missed
    missed += not ok
    return "met" if ok else "MISSED"
for name, label in (("unread", "unread counts"), ("lists", "conversation lists"), ("page", "newest page")):
    small, large = figures[f"{name}@100"], figures[f"{name}@100000"]
    ratio = large / max(small, 0.001)
    print(f"{label:>18}: {small:9.1f} us at 100, {large:9.1f} us at 100,000   ratio {ratio:.2f}, target <= 1.5 {verdict(ratio <= 1.5)}")
comment, private = figures["comment.p99"], figures["private.p99"]
ratio = private / max(comment, 0.001)
print(f"  delivery at 200/s: private p99 {private:.2f} ms (p50 {figures['private.p50']:.2f}), "
      f"peer comment fan-out p99 {comment:.2f} ms (p50 {figures['comment.p50']:.2f})   ratio {ratio:.2f}, "
      f"target <= 1.5 {verdict(ratio <= 1.5)}")
scroll, feed = figures["scroll.p99"], figures["feed.p99"]
ratio = scroll / max(feed, 0.1)
complete = figures["scroll.complete"] == 1
print(f"  10,000 messages to the top: p99 frame {scroll:.1f} ms, home grid {feed:.1f} ms   ratio {ratio:.2f}, "
      f"target <= 1.2 {verdict(ratio <= 1.2 and complete)}{'' if complete else ' (the top was not reached)'}")
sent = int(figures["sent"])
for name in ("comment", "private"):
    print(f"      {name}s delivered: {int(figures[f'{name}.delivered'])} of {sent}")
    missed += int(figures[f"{name}.delivered"]) != sent
sys.exit(1 if missed else 0)
PY
