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
# that the software renderer sets, and a profile of where our time goes.
# Targets: CPU a frame at most the peer's; at least 25 frames a second on one context.
set -euo pipefail
build=${1:?usage: bench/engine.sh BUILD_DIR}
cmake --build "$build" --target engine-bench effect-scramble >/dev/null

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

# Mesa's software renderer draws with this many threads; more cost CPU without adding frames here.
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}

python3 - "$build/bin/engine-bench" "$work" $frames <<'PY'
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
print("where our time goes, each stage waited for:")
print("\n".join(line for line in profile.splitlines() if line.startswith("  ")))
sys.exit(0 if cpu_ok and fps_ok else 1)
PY
