#!/usr/bin/env bash
# The beauty filter beside an edge-preserving blur of the same window, on the same raw 368 x 640 BGRA frames.
#
#   bench/beauty.sh BUILD_DIR
#
# Both run as whole programs from one raw file to another, so both pay the same reading and writing. The figure is
# the CPU time (user and system, every thread) of each, the best of seven runs taken in turns, so that a busy moment
# of the machine falls on all of them alike. The peer runs single-threaded, where it spends the least CPU.
# Target: ours at most a quarter of the peer's, and no dearer with a wider window.
set -euo pipefail
build=${1:?usage: bench/beauty.sh BUILD_DIR}
cmake --build "$build" --target beauty-bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=250
# Moving texture with grain, and skin-toned areas so that the skin mask is busy.
ffmpeg -v error -f lavfi -i "testsrc2=size=368x640:rate=25,hue=h=25:s=0.6,noise=alls=18:allf=t" \
    -frames:v $frames -pix_fmt bgra -f rawvideo "$work/in.raw"

python3 - "$build/bin/beauty-bench" "$work" $frames <<'PY'
import resource, subprocess, sys

bench, work, frames = sys.argv[1], sys.argv[2], int(sys.argv[3])
raw = ["-f", "rawvideo", "-pix_fmt", "bgra", "-s", "368x640"]

def ours(setting):
    return [bench, f"{work}/in.raw", f"{work}/ours.raw", "--radius", str(setting)]

def peer(radius):
    blur = f",yaepblur=r={radius}:p=1:s=600" if radius else ""
    return ["ffmpeg", "-v", "error", "-y", "-threads", "1", "-filter_threads", "1", *raw, "-i", f"{work}/in.raw",
            "-vf", f"format=yuv420p{blur},format=bgra", "-f", "rawvideo", f"{work}/peer.raw"]

def window(setting):
    return 2 * ((setting + 7) // 8 * 8 - 1) + 1

settings = [20, 64]
commands = {("ours", s): ours(s) for s in settings}
commands.update({("peer", s): peer(window(s) // 2) for s in settings})
commands[("peer", None)] = peer(None)

best = {}
for _ in range(7):
    for key, command in commands.items():
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        spent = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        best[key] = min(best.get(key, spent), spent)

def ms(key):
    return best[key] / frames * 1000

missed = False
for s in settings:
    ratio = best[("ours", s)] / best[("peer", s)]
    ok = ratio <= 0.25 and best[("ours", s)] <= best[("ours", settings[0])] * 1.1
    missed |= not ok
    w = window(s)
    print(f"window {w}x{w}: ours {ms(('ours', s)):.2f} ms CPU a frame, peer {ms(('peer', s)):.2f} ms: "
          f"ratio {ratio:.2f} (target <= 0.25, no dearer than at 47x47) {'ok' if ok else 'MISSED'}")
# What both pay besides filtering, for reading the figures: the peer reading, converting and writing without its blur.
print(f"(the peer without its blur: {ms(('peer', None)):.2f} ms a frame)")
sys.exit(1 if missed else 0)
PY
