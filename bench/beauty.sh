#!/usr/bin/env bash
# The beauty filter beside an edge-preserving blur of the same window, on the same raw 368 x 640 BGRA frames.
#
#   bench/beauty.sh BUILD_DIR
#
# Both run as whole programs from one raw file to another, so both pay the same reading and writing. The figure is
# the CPU time (user and system, every thread) of each, best of five runs; the peer runs single-threaded, where it
# spends the least CPU. Target: ours at most half the peer's, and no dearer with a wider window.
set -euo pipefail
build=${1:?usage: bench/beauty.sh BUILD_DIR}
cmake --build "$build" --target beauty-bench >/dev/null
bench=$build/bin/beauty-bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=250
# Moving texture with grain, and skin-toned areas so that the skin mask is busy.
ffmpeg -v error -f lavfi -i "testsrc2=size=368x640:rate=25,hue=h=25:s=0.6,noise=alls=18:allf=t" \
    -frames:v $frames -pix_fmt bgra -f rawvideo "$work/in.raw"

# CPU seconds of one command, best of five.
cpu() {
    python3 - "$@" <<'PY'
import resource, subprocess, sys
best = None
for _ in range(5):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    spent = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    best = spent if best is None else min(best, spent)
print(f"{best:.3f}")
PY
}

peer() {
    cpu ffmpeg -v error -y -threads 1 -filter_threads 1 -f rawvideo -pix_fmt bgra -s 368x640 -i "$work/in.raw" \
        -vf "format=yuv420p,yaepblur=r=$1:p=1:s=600,format=bgra" -f rawvideo "$work/peer.raw"
}

status=0
ours_default=
for setting in 20 64; do
    r=$(( (setting + 7) / 8 * 8 - 1 ))
    ours=$(cpu "$bench" "$work/in.raw" "$work/ours.raw" --radius $setting)
    theirs=$(peer $r)
    ours_default=${ours_default:-$ours}
    read -r ratio per_frame peer_frame verdict < <(python3 -c "
ours, theirs, first = $ours, $theirs, $ours_default
ratio = ours / theirs
ok = ratio <= 0.5 and ours <= first * 1.1
print(f'{ratio:.2f} {ours / $frames * 1000:.2f} {theirs / $frames * 1000:.2f} {\"ok\" if ok else \"MISSED\"}')")
    printf 'window %dx%d: ours %s ms CPU a frame, peer %s ms: ratio %s (target <= 0.50, no dearer than at 47x47) %s\n' \
        $((2 * r + 1)) $((2 * r + 1)) "$per_frame" "$peer_frame" "$ratio" "$verdict"
    [[ $verdict == ok ]] || status=1
done
exit $status
