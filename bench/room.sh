#!/usr/bin/env bash
# The live room in the real application window under Xvfb, a demo live playing, while the backend pushes comments,
# praise, entrances and gifts into it at 10, 100, 1,000 and 10,000 a second; then ten minutes at 1,000 a second and
# 100 page changes for the memory, or, with --long, an hour at 10,000 a second.
#
#   bench/room.sh BUILD_DIR [--short | --long]
#
# Figures: the 99th percentile of the frame times at each rate (targets: at most 33 ms at 1,000 and at 10,000 a
# second, and at most 1.5 times the figure at 10), and the process's memory (target: under 300 MB, flat over the ten
# minutes and over the page changes; "flat" here: the end within 5% of the start). --short measures a minute and 20
# page changes. --long: the hour's p99 at most 21 ms, and memory flat, at most 2% more at the sixtieth minute than at
# the tenth. The hour is for running by hand, never in CI.
set -euo pipefail
build=${1:?usage: bench/room.sh BUILD_DIR [--short | --long]}
shift
cmake --build "$build" --target room-bench chengyutai-backend >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bin/room-bench" "$@" >"$out"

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
base = figures["p99@10"]
for rate in (10, 100, 1000, 10000):
    if f"p99@{rate}" not in figures:
        continue  # --long measures its busiest rate as the hour below
    p99 = figures[f"p99@{rate}"]
    line = f"p99 frame at {rate:>5} pushes/s: {p99:5.1f} ms ({int(figures[f'frames@{rate}'])} frames)"
    if rate >= 1000:
        ratio = p99 / max(base, 0.1)
        line += f"   target <= 33 ms {verdict(p99 <= 33)}; {ratio:.2f} x the figure at 10, target <= 1.5 {verdict(ratio <= 1.5)}"
    print(line)
    print(f"      comments that reached the room meanwhile: {int(figures[f'comments@{rate}'])} of {int(figures[f'sent@{rate}'])}")
print(f"memory of the window alone before the room: {figures['rss-launch']:.0f} MB; with the room: {figures['rss-room']:.0f} MB")
if "p99-hour" in figures:
    p99, worst = figures["p99-hour"], figures["p99-minute-worst"]
    print(f"the long run at 10,000 pushes/s: p99 frame {p99:.1f} ms over {int(figures['frames-hour'])} frames "
          f"(worst minute {worst:.1f} ms)   target <= 21 ms {verdict(p99 <= 21)}")
    # The target is absolute, so a loaded machine misses it whatever the room does: the same run's figure at 10
    # pushes a second tells the machine's share from the room's.
    print(f"      {p99 / max(base, 0.1):.2f} x the figure at 10 pushes/s in this run ({base:.1f} ms)")
    print(f"      comments that reached the room: {int(figures['comments-hour'])} of {int(figures['sent-hour'])}")
    minutes = max(int(k[len("rss-minute-"):]) for k in figures if k.startswith("rss-minute-"))
    tenth, last = figures["rss-minute-10"], figures[f"rss-minute-{minutes}"]
    peak = max(v for k, v in figures.items() if k.startswith("rss-minute-"))
    growth = (last - tenth) / max(tenth, 1)
    print(f"memory over the run: {tenth:.0f} MB at the tenth minute -> {last:.0f} MB at minute {minutes} (peak {peak:.0f}): "
          f"{growth * 100:+.1f}%   target flat (at most +2%) {verdict(growth <= 0.02)}")
    # The resident figure counts pages of mapped files, which a machine short of memory takes back and gives again:
    # the process's own part is what would show a leak.
    if f"private-minute-{minutes}" in figures:
        own_tenth, own_last = figures["private-minute-10"], figures[f"private-minute-{minutes}"]
        own_growth = (own_last - own_tenth) / max(own_tenth, 1)
        print(f"      of which the process's own: {own_tenth:.0f} MB -> {own_last:.0f} MB: {own_growth * 100:+.1f}%   "
              f"target flat (at most +2%) {verdict(own_growth <= 0.02)}")
    sys.exit(1 if missed else 0)
for phase, label in (("soak", "ten minutes at 1,000/s"), ("pages", "page changes")):
    start = figures[f"rss-{phase}-start" if phase == "soak" else "rss-pages-10"]
    end, peak = figures[f"rss-{phase}-end"], figures[f"rss-{phase}-max"]
    growth = (end - start) / max(start, 1)
    print(f"memory over {label}: {start:.0f} MB -> {end:.0f} MB (peak {peak:.0f})   "
          f"target < 300 MB {verdict(peak < 300)}; flat (within 5%) {verdict(growth <= 0.05)}")
print(f"      of which the process's own (no mapped files): {figures['private-launch']:.0f} MB, "
      f"{figures['private-room']:.0f} MB; after the page changes {figures['private-pages-end']:.0f} MB")
sys.exit(1 if missed else 0)
PY
