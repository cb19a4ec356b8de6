#!/usr/bin/env bash
# The live player beside `ffmpeg -i URL -f null -` on one relayed 368 x 640, 25 fps stream (2 s between key frames).
#
#   bench/player.sh BUILD_DIR          PLAYER_BENCH_LONG=600 for the full ten-minute memory run (default 60 s)
#
# Figures, each beside its peer and target:
# - first picture: median of 5 joins of the time to event 1102, against ffmpeg's time to its first frame (target at
#   most 0.75 of it), and after the first key frame's arrival (a joiner's first video packet), which it need not
#   wait beyond while the sound buffers (target at most 30 ms in every join);
# - CPU over 20 s of playing against ffmpeg decoding the same 20 s, three runs in turns (target at most 0.95 times
#   in each);
# - resident memory early and late in one long run, and over 200 starts and stops (target flat).
set -euo pipefail
build=${1:?usage: bench/player.sh BUILD_DIR}
long=${PLAYER_BENCH_LONG:-60}
cmake --build "$build" --target play-bench >/dev/null
bench=$build/bin/play-bench

source "$(dirname "$0")/support/relay.sh"
publisher=
cleanup() {
    # The publisher first, so that it does not write into a relay that has gone.
    if [[ -n $publisher ]]; then
        kill "$publisher" 2>/dev/null || true
        wait "$publisher" 2>/dev/null || true
    fi
    relay_stop
}
trap cleanup EXIT
relay_start
url=rtmp://127.0.0.1:$RELAY_PORT/live/bench

ffmpeg -v error -nostdin -re -f lavfi -i "testsrc2=size=368x640:rate=25" -re -f lavfi -i "sine=frequency=440:sample_rate=44100" \
    -c:v libx264 -preset veryfast -tune zerolatency -g 50 -pix_fmt yuv420p -b:v 800k -c:a aac -b:a 64k -ac 2 \
    -f flv "$url" 2>/dev/null &
publisher=$!
sleep 3

# Milliseconds from start to the first decoded frame of an ffmpeg command.
first_frame() {
    python3 - "$@" <<'PY'
import subprocess, sys, time
start = time.monotonic()
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(int((time.monotonic() - start) * 1000))
PY
}
median() { python3 -c 'import statistics,sys; print(int(statistics.median(float(x) for x in sys.argv[1:])))' "$@"; }

ours=() theirs=() after=()
for _ in 1 2 3 4 5; do
    run=$("$bench" "$url" 3)
    picture=$(awk '$2 == 1102 { print $1; exit }' <<<"$run")
    key=$(awk '$2 == "first-video-packet" { print $1; exit }' <<<"$run")
    ours+=("${picture:-99999}")
    after+=("$(( ${picture:-99999} - ${key:-0} ))")
    theirs+=("$(first_frame ffmpeg -nostdin -i "$url" -frames:v 1 -f null -)")
done
o=$(median "${ours[@]}") t=$(median "${theirs[@]}") a=$(median "${after[@]}")
worst=$(printf '%s\n' "${after[@]}" | sort -n | tail -1)
status=0
# Sets V to the verdict on a condition; a missed one fails the run.
judge() { if python3 -c "import sys; sys.exit(0 if $1 else 1)"; then V=ok; else V=MISSED; status=1; fi; }
judge "$o <= 0.75 * $t"
printf 'first picture: ours %d ms, ffmpeg %d ms: ratio %.2f (target <= 0.75) %s\n' "$o" "$t" \
    "$(python3 -c "print($o / $t)")" "$V"
judge "$worst <= 30"
printf 'first picture after its key frame arrived: median %d ms, worst %d ms of 5 joins (%s) (target <= 30 every join) %s\n' \
    "$a" "$worst" "${after[*]}" "$V"

# CPU seconds (user and system, every thread) of one command.
cpu() {
    python3 - "$@" <<'PY'
import resource, subprocess, sys
before = resource.getrusage(resource.RUSAGE_CHILDREN)
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
after = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"{(after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime):.3f}")
PY
}
for _ in 1 2 3; do
    ours_cpu=$(cpu "$bench" "$url" 20)
    theirs_cpu=$(cpu ffmpeg -nostdin -i "$url" -t 20 -f null -)
    judge "$ours_cpu <= 0.95 * $theirs_cpu"
    printf 'CPU over 20 s: ours %.2f s, ffmpeg %.2f s: ratio %.2f (target <= 0.95) %s\n' "$ours_cpu" "$theirs_cpu" \
        "$(python3 -c "print($ours_cpu / $theirs_cpu)")" "$V"
done

run=$("$bench" "$url" "$long")
early=$(awk '$1 == "rss" { print $2; exit }' <<<"$run")
late=$(awk '$1 == "rss" { v = $2 } END { print v }' <<<"$run")
judge "$late <= 1.05 * $early"
printf 'memory over %d s: %d kB early, %d kB late: %+d kB (target flat, <= +5%%) %s\n' "$long" "$early" "$late" \
    $((late - early)) "$V"
cycles=$("$bench" --cycles 200 "$url")
# The allocator's footprint wanders by a few per cent from cycle to cycle: compare the medians of the two halves.
read -r c_early c_late < <(python3 -c '
import statistics, sys
rss = [int(f[3]) for f in (l.split() for l in sys.stdin) if f and f[0] == "cycle" and int(f[1]) >= 10]
half = len(rss) // 2
print(int(statistics.median(rss[:half])), int(statistics.median(rss[half:])))' <<<"$cycles")
judge "$c_late <= 1.05 * $c_early"
printf 'memory over 200 starts and stops: median %d kB in the first half, %d kB in the second: %+d kB (target flat, <= +5%%) %s\n' \
    "$c_early" "$c_late" $((c_late - c_early)) "$V"
exit $status
