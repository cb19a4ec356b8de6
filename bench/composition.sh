#!/usr/bin/env bash
# The composition layer beside ffmpeg doing the same work in the same run: two 480 x 480, 30 fps clips of 3 s with
# sound, the second coming in over the last 0.3 s of the first with a cross-fade of picture and sound, exported with
# libx264 (veryfast, 2 Mb/s) and AAC (128 kb/s); ffmpeg does it with -filter_complex xfade,acrossfade.
#
#   bench/composition.sh BUILD_DIR
#
# Figures, each beside its peer and target:
# - export: CPU seconds (user and system, every thread) and wall time, median of 3 (targets at most 1.1 times
#   ffmpeg's CPU and at most its wall time);
# - preview: the player plays the same composition in real time with its sound: pictures shown, and pictures
#   later than one frame duration (target none);
# - exact seek into a 2 s group of pictures (to 3.9 s, the last picture before a key frame): opening the file and
#   having the picture, median of 5, against `ffmpeg -ss 3.9 -i FILE -frames:v 1` (target at most 1.5 times);
# - the editing kit's save of a 30 s edit of two 15 s clips through a theme of three filters, against the composition
#   layer's plain export of the same edit at the same bit rate: wall time, median of 3 (target at most 1.25 times);
#   beside it, not judged, the save with the engine already open, as in the kit once its preview has played.
set -euo pipefail
build=${1:?usage: bench/composition.sh BUILD_DIR}
cmake --build "$build" --target composition-bench kit-bench >/dev/null
bench=$build/bin/composition-bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -v error -nostdin -f lavfi -i "testsrc2=size=480x480:rate=30" -f lavfi -i "sine=frequency=440:sample_rate=44100" \
    -t 3 -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p -c:a aac -ac 2 "$work/a.mp4"
ffmpeg -v error -nostdin -f lavfi -i "smptehdbars=size=480x480:rate=30" -f lavfi -i "sine=frequency=660:sample_rate=44100" \
    -t 3 -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p -c:a aac -ac 2 "$work/b.mp4"
ffmpeg -v error -nostdin -f lavfi -i "testsrc2=size=480x480:rate=30" -t 6 -c:v libx264 -preset veryfast -g 60 \
    -pix_fmt yuv420p "$work/gop.mp4"

# "CPU WALL" in seconds for one command, its output thrown away.
measure() {
    python3 - "$@" <<'PY'
import resource, subprocess, sys, time
before = resource.getrusage(resource.RUSAGE_CHILDREN)
start = time.monotonic()
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
wall = time.monotonic() - start
after = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"{(after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime):.3f} {wall:.3f}")
PY
}
median() { python3 -c 'import statistics,sys; print(statistics.median(float(x) for x in sys.argv[1:]))' "$@"; }

status=0
judge() { if python3 -c "import sys; sys.exit(0 if $1 else 1)"; then V=ok; else V=MISSED; status=1; fi; }

ours_cpu=() ours_wall=() theirs_cpu=() theirs_wall=()
for _ in 1 2 3; do
    read -r c w < <(measure "$bench" export "$work/a.mp4" "$work/b.mp4" "$work/ours.mp4")
    ours_cpu+=("$c") ours_wall+=("$w")
    read -r c w < <(measure ffmpeg -nostdin -y -i "$work/a.mp4" -i "$work/b.mp4" -filter_complex \
        "[0:v][1:v]xfade=transition=fade:duration=0.3:offset=2.7[v];[0:a][1:a]acrossfade=d=0.3[a]" \
        -map "[v]" -map "[a]" -c:v libx264 -preset veryfast -b:v 2M -c:a aac -b:a 128k "$work/theirs.mp4")
    theirs_cpu+=("$c") theirs_wall+=("$w")
done
oc=$(median "${ours_cpu[@]}") ow=$(median "${ours_wall[@]}")
tc=$(median "${theirs_cpu[@]}") tw=$(median "${theirs_wall[@]}")
judge "$oc <= 1.1 * $tc"
printf 'export CPU: ours %.2f s, ffmpeg %.2f s: ratio %.2f (target <= 1.1) %s\n' "$oc" "$tc" \
    "$(python3 -c "print($oc / $tc)")" "$V"
judge "$ow <= $tw"
printf 'export wall: ours %.2f s, ffmpeg %.2f s: ratio %.2f (target <= 1.0) %s\n' "$ow" "$tw" \
    "$(python3 -c "print($ow / $tw)")" "$V"
frames=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$work/ours.mp4")
printf 'export frames: ours %s, ffmpeg %s\n' "$frames" \
    "$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$work/theirs.mp4")"

read -r _ shown _ late < <(CHENGYUTAI_SPEAKER=standin "$bench" preview "$work/a.mp4" "$work/b.mp4")
judge "$late == 0 and $shown >= 165"
printf 'preview: %d of 171 pictures shown, %d later than one frame (target 0) %s\n' "$shown" "$late" "$V"

ours=() theirs=()
for _ in 1 2 3 4 5; do
    ours+=("$("$bench" seek "$work/gop.mp4" 3.9 | awk '{ print $2 }')")
    read -r _ w < <(measure ffmpeg -nostdin -ss 3.9 -i "$work/gop.mp4" -frames:v 1 -f null -)
    theirs+=("$(python3 -c "print($w * 1000)")")
done
o=$(median "${ours[@]}") t=$(median "${theirs[@]}")
judge "$o <= 1.5 * $t"
printf 'exact seek into a 2 s group: ours %.1f ms, ffmpeg -ss %.1f ms: ratio %.2f (target <= 1.5) %s\n' "$o" "$t" \
    "$(python3 -c "print($o / $t)")" "$V"
kit=$build/bin/kit-bench
ffmpeg -v error -nostdin -f lavfi -i "testsrc2=size=480x480:rate=30" -f lavfi -i "sine=frequency=440:sample_rate=44100" \
    -t 15 -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p -c:a aac -ac 2 "$work/long-a.mp4"
ffmpeg -v error -nostdin -f lavfi -i "smptehdbars=size=480x480:rate=30" -f lavfi -i "sine=frequency=660:sample_rate=44100" \
    -t 15 -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p -c:a aac -ac 2 "$work/long-b.mp4"
# Three filters of a theme: a tint, an inversion and a contrast lift, each one fragment program.
shader() {
    printf 'varying highp vec2 texCoord; uniform sampler2D tex1; void main() { highp vec3 c = texture2D(tex1, texCoord).rgb; gl_FragColor = vec4(%s, 1.0); }\n' "$2" >"$work/$1"
}
shader one.fsh 'c * vec3(1.0, 0.95, 0.9)'
shader two.fsh '1.0 - c'
shader three.fsh 'clamp((c - 0.5) * 1.2 + 0.5, 0.0, 1.0)'
ours=() theirs=()
for _ in 1 2 3; do
    read -r _ w < <(measure "$kit" theme "$work/long-a.mp4" "$work/long-b.mp4" "$work" "$work/kit-theme.mp4")
    ours+=("$w")
    read -r _ w < <(measure "$kit" plain "$work/long-a.mp4" "$work/long-b.mp4" "$work/kit-plain.mp4")
    theirs+=("$w")
done
o=$(median "${ours[@]}") t=$(median "${theirs[@]}")
judge "$o <= 1.25 * $t"
printf 'kit save, 30 s through three filters: %.2f s, plain export %.2f s: ratio %.2f (target <= 1.25) %s\n' "$o" "$t" \
    "$(python3 -c "print($o / $t)")" "$V"
# The kit saves after its preview has played through the engine. Timed inside each process from the save's start, so
# that neither side pays its start; shown beside the judged figure, which times whole processes.
saved() { "$@" 2>&1 >/dev/null | sed -n 's/^save: \([0-9.]*\) seconds$/\1/p'; }
ours=() theirs=()
for _ in 1 2 3; do
    ours+=("$(saved "$kit" theme "$work/long-a.mp4" "$work/long-b.mp4" "$work" "$work/kit-theme.mp4" --engine-open)")
    theirs+=("$(saved "$kit" plain "$work/long-a.mp4" "$work/long-b.mp4" "$work/kit-plain.mp4")")
done
o=$(median "${ours[@]}") t=$(median "${theirs[@]}")
printf '  the save with the engine open, as after the preview: %.2f s, plain export %.2f s: ratio %.2f\n' "$o" "$t" \
    "$(python3 -c "print($o / $t)")"
exit $status
