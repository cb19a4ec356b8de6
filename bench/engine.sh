#!/usr/bin/env bash
# The video engine's beauty group beside a filter chain of the same passes, on the same raw 368 x 640 BGRA frames.
#
#   bench/engine.sh BUILD_DIR
#
# Ours: upload, the seven-pass beauty group (a pass-through, a two-stage Gaussian blur of sigma 3, a soften blend,
# three tone curves, one of them blended with the picture) and read-back, on one GL context. The peer: the same
# passes as a filter chain, the blur, the blends and the tone curves from the same .acv files, single-threaded, in
# its fastest form (built-in blend modes rather than expressions). Both run as whole programs from one raw file to
# another. The figure is the CPU time (user and system, every thread) of each, the best of three runs taken in
# turns, and our frames a second. Beside them: a pass-through graph (upload, one plain draw, read-back), the floor
# that the software renderer sets, and a profile of where our time goes (each stage timed as a pass of its own).
# Targets: CPU a frame at most the peer's; at least 25 frames a second on one context.
#
# Then the kit's themes as the product runs them (bench/theme-bench.cpp). The live camera: the theme
# "MV_Filter_1_MeiYan" on 368 x 640 frames arriving at 25 a second for 60 s through the pixel controller; its CPU a
# frame must stay within the beauty group's figure of this run plus the theme's own passes (each costed at the
# pass-through floor of this run), and no frame may miss its slot. The export: a 10 s 480 x 480 clip with sound
# through a three-filter theme, against the composition layer's plain export of the same clip, best of three in
# turns; wall time at most 1.25 times the plain one. Beside it, not judged: the same export with the engine's context
# already open, as in a process that has shown the engine's preview.
set -euo pipefail
build=${1:?usage: bench/engine.sh BUILD_DIR}
cmake --build "$build" --target engine-bench effect-scramble theme-bench >/dev/null

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=250
# Moving texture with grain and skin tones, as a camera gives.
ffmpeg -v error -f lavfi -i "testsrc2=size=368x640:rate=25,hue=h=25:s=0.6,noise=alls=18:allf=t" \
    -frames:v $frames -pix_fmt bgra -f rawvideo "$work/in.raw"
python3 "$here/engine/curves.py" "$work"
cp "$here"/engine/MB.Step.*.Fragment.GLSL "$work/"
# The engine reads effect files in either form: one of the shaders goes scrambled.
"$build/bin/effect-scramble" "$here/engine/MB.Step.3.Fragment.GLSL" "$work/MB.Step.3.Fragment.GLSL"

# Mesa's software renderer draws the beauty group with this many threads; more cost CPU without adding frames here.
# The kit's themes below run as the product runs them, with Mesa's own count (one a core it may use) unless the caller
# set one.
callers_threads=${LP_NUM_THREADS-}
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}

status=0
python3 - "$build/bin/engine-bench" "$work" $frames <<'PY' || status=1
import re, resource, subprocess, sys

bench, work, frames = sys.argv[1], sys.argv[2], int(sys.argv[3])
raw = ["-f", "rawvideo", "-pix_fmt", "bgra", "-s", "368x640"]
chain = ("[0]format=gbrap,split=3[o1][o2][o3];[o1]gblur=sigma=3[bl];"
         "[bl][o2]blend=all_mode=normal:all_opacity=0.65[s1];"
         f"[s1]curves=psfile={work}/lut1.acv[s2];[s2]curves=psfile={work}/lut2.acv[t];"
         "[t][o3]blend=all_mode=normal:all_opacity=0.8[s3];"
         f"[s3]curves=psfile={work}/lut3.acv,format=bgra")
commands = {
    "ours": [bench, f"{work}/in.raw", f"{work}/ours.raw", work],
    "pass-through": [bench, f"{work}/in.raw", f"{work}/floor.raw", work, "--passthrough"],
    "peer": ["ffmpeg", "-v", "error", "-y", "-threads", "1", "-filter_threads", "1", "-filter_complex_threads", "1",
             *raw, "-i", f"{work}/in.raw", "-filter_complex", chain, "-f", "rawvideo", f"{work}/peer.raw"],
}

best, fps = {}, {}
for _ in range(3):
    for key, command in commands.items():
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        done = subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        spent = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        best[key] = min(best.get(key, spent), spent)
        if m := re.search(r"([0-9.]+) frames a second", done.stderr):
            fps[key] = max(fps.get(key, 0), float(m.group(1)))

def ms(key):
    return best[key] / frames * 1000

# How far the two outputs lie apart, as a check that both ran the same kind of passes.
with open(f"{work}/ours.raw", "rb") as a, open(f"{work}/peer.raw", "rb") as b:
    size = 368 * 640 * 4
    a.seek(size * 100); b.seek(size * 100)
    x, y = a.read(size), b.read(size)
    diff = sum(abs(x[i] - y[i]) for i in range(0, size, 4 * 7) if i % 4 != 3) / len(range(0, size, 4 * 7))

cpu_ok = ms("ours") <= ms("peer")
fps_ok = fps["ours"] >= 25
print(f"beauty group: ours {ms('ours'):.2f} ms CPU a frame, peer {ms('peer'):.2f} ms: ratio "
      f"{ms('ours') / ms('peer'):.2f} (target <= 1.00) {'ok' if cpu_ok else 'MISSED'}")
print(f"frames a second on one context: {fps['ours']:.1f} (target >= 25) {'ok' if fps_ok else 'MISSED'}")
print(f"(the floor, a pass-through graph: {ms('pass-through'):.2f} ms CPU a frame, {fps['pass-through']:.0f} frames "
      f"a second; the group costs {ms('ours') / ms('pass-through'):.1f} times the floor)")
print(f"(mean difference of ours from the peer's frame 100: {diff:.1f} levels)")
profile = subprocess.run(commands["ours"] + ["--profile"], check=True, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True).stderr
print("where our time goes, each stage drawn as a pass of its own and waited for:")
print("\n".join(line for line in profile.splitlines() if line.startswith("  ")))
with open(f"{work}/figures", "w") as out:
    out.write(f"{ms('ours')} {ms('pass-through')}\n")
sys.exit(0 if cpu_ok and fps_ok else 1)
PY

# The kit's themes.
ffmpeg -v error -f lavfi -i "testsrc2=size=480x480:rate=30" -f lavfi -i "sine=frequency=440:sample_rate=44100" \
    -t 10 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac "$work/clip.mp4"
export QT_QPA_PLATFORM=offscreen
if [ -n "$callers_threads" ]; then export LP_NUM_THREADS=$callers_threads; else unset LP_NUM_THREADS; fi
python3 - "$build/bin/theme-bench" "$build/resources" "$work" <<'PY' || status=1
import re, subprocess, sys

bench, resources, work = sys.argv[1], sys.argv[2], sys.argv[3]
group, floor = (float(x) for x in open(f"{work}/figures").read().split())
theme_passes = 2  # the live theme's filters: the whitening curve and the glow
seconds = 60

def run(*arguments):
    done = subprocess.run([bench, *arguments], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return done.stderr

live = run("live", f"{work}/in.raw", resources, str(seconds))
m = re.search(r"live: (\d+) frames, (\d+) filtered, (\d+) missed their slot, ([0-9.]+) ms CPU a frame", live)
frames, filtered, missed, cpu = int(m[1]), int(m[2]), int(m[3]), float(m[4])
budget = group + theme_passes * floor
live_ok = cpu <= budget and missed == 0 and filtered == frames
print(f"live theme at 25 frames a second for {seconds} s: {cpu:.2f} ms CPU a frame, budget {budget:.2f} (the group's "
      f"{group:.2f} plus {theme_passes} passes at the floor's {floor:.2f}); {missed} of {frames} frames missed their "
      f"slot (target 0) {'ok' if live_ok else 'MISSED'}")
print(f"  {re.search(r'first: (.*)', live)[1]}")
for line in re.findall(r"late: .*", live):
    print(f"  {line}")

best = {}
for _ in range(3):
    for key, extra in (("plain", ["--plain"]), ("theme", []), ("open", ["--engine-open"])):
        out = run("export", f"{work}/clip.mp4", resources, f"{work}/{key}.mp4", *extra)
        wall = float(re.search(r"export: ([0-9.]+) seconds", out)[1])
        best[key] = min(best.get(key, wall), wall)
ratio = best["theme"] / best["plain"]
export_ok = ratio <= 1.25
print(f"export of 10 s through a three-filter theme: {best['theme']:.2f} s, the plain export {best['plain']:.2f} s: "
      f"ratio {ratio:.2f} (target <= 1.25) {'ok' if export_ok else 'MISSED'}")
# The product exports after its preview has played through the engine: the driver is loaded and the compiler has
# started by then. Shown beside the judged figure, which pays both.
print(f"  the same export with the engine open, as after the preview: {best['open']:.2f} s: ratio "
      f"{best['open'] / best['plain']:.2f}")
sys.exit(0 if live_ok and export_ok else 1)
PY
exit $status
