# Publishes a video file as the camera for a while, beside `ffmpeg -re` publishing the same file with the same
# encoder settings, each to a relay of its own, and prints CPU, dropped pictures and delay beside peer and target.
#
# CPU is given two ways, from runs taken in turn:
# - as measured: all of our process against all of ffmpeg's, with ffmpeg's sound a clean 440 Hz sine from lavfi and
#   its picture the file's whole width scaled to 368 columns (the figure as it was first taken);
# - like for like (the figure the target is read against): both sides encode the same sound, and neither is charged for getting its input. Our stand-in
#   microphone adds uniform noise (+-300 on a tone of amplitude 6000) to its tone, which costs the AAC encoder more
#   than a clean sine; the peer reads the same noisy tone from a WAV file made beforehand. Our stand-in camera
#   decodes the file and makes the pixels a phone's sensor would hand over (turned a quarter left, 4-byte pixels),
#   and the peer decodes the same file: each side's cost of its input is measured in a run of its own, the same
#   length, and taken away. Ours is `publish-bench` with PUBLISH_BENCH_DEVICES=1 (the stand-in camera and
#   microphone alone, at the publisher's sizes and rates, their output dropped); the peer's is ffmpeg reading both
#   inputs at their rate into its null muxer. Both also encode the same pictures: ours takes the middle of the
#   camera's picture with the stream's proportions (368 of the file's 480 columns), so the peer crops the same middle
#   rather than scaling the whole width (a squeezed picture has more detail to encode). What is left on each side is
#   the publishing: for ours the upright turn, the filters' hand-over, conversion, mirror, denoising, encoders, queue
#   and network; for ffmpeg its crop, encoders and network. The ratio is of what is left.
set -euo pipefail
build=${1:-build}
seconds=${PUBLISHER_BENCH_SECONDS:-30}
cd "$(dirname "$0")/.."
source bench/support/relay.sh

cmake --build "$build" --target publish-bench >/dev/null
work=$(mktemp -d)
trap 'relay_stop 2>/dev/null || true; rm -rf "$work"' EXIT
input=$work/input.mp4
ffmpeg -v error -f lavfi -i "testsrc2=s=480x640:r=25:d=$((seconds + 5))" -c:v libx264 -preset veryfast -g 50 \
    -pix_fmt yuv420p -y "$input"
# The stand-in microphone's sound: the same tone and the same spread of noise, 16-bit mono at 44.1 kHz.
tone=$work/tone.wav
python3 - "$tone" "$((seconds + 5))" <<'PY'
import array, math, random, sys, wave
rate, count = 44100, 44100 * int(sys.argv[2])
period = [6000 * math.sin(2 * math.pi * 440 * i / rate) for i in range(rate // math.gcd(440, rate))]
noise = random.Random(3)
samples = array.array("h", (int(period[i % len(period)] + noise.randrange(600) - 300) for i in range(count)))
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1); out.setsampwidth(2); out.setframerate(rate); out.writeframes(samples.tobytes())
PY

# CPU seconds a command and its children used.
cpu_of() {
    python3 - "$@" <<'PY'
import resource, subprocess, sys
with open(sys.argv[1], "w") as out:
    subprocess.run(sys.argv[2:], stdout=out, stderr=subprocess.DEVNULL, check=False)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"{usage.ru_utime + usage.ru_stime:.2f}")
PY
}

relay_start
ours_cpu=$(cpu_of "$work/ours.txt" "$build/bin/publish-bench" "$input" "rtmp://127.0.0.1:$RELAY_PORT/live/ours" "$seconds")
relay_stop

peer_encode=(-map 0:v -map 1:a -r 25 -c:v libx264 -profile:v baseline -level 4.1
    -preset veryfast -tune zerolatency -threads 1 -b:v 800k -maxrate 810k -bufsize 800k -g 25
    -c:a aac -profile:a aac_low -b:a 32k -ar 44100 -ac 1 -f flv)

relay_start
peer_cpu=$(cpu_of "$work/peer.txt" ffmpeg -v error -re -i "$input" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100" -t "$seconds" \
    -vf "scale=368:640" "${peer_encode[@]}" "rtmp://127.0.0.1:$RELAY_PORT/live/peer")
relay_stop

devices_cpu=$(cpu_of "$work/devices.txt" env PUBLISH_BENCH_DEVICES=1 "$build/bin/publish-bench" "$input" - "$seconds")

relay_start
peer_noisy_cpu=$(cpu_of "$work/peer-noisy.txt" ffmpeg -v error -re -i "$input" -re -i "$tone" -t "$seconds" \
    -vf "crop=368:640" "${peer_encode[@]}" "rtmp://127.0.0.1:$RELAY_PORT/live/peer")
relay_stop

peer_input_cpu=$(cpu_of "$work/peer-input.txt" ffmpeg -v error -re -i "$input" -re -i "$tone" -t "$seconds" \
    -map 0:v -map 1:a -f null -)

# Our player on the same stream, for the time from capture to its picture (a run of its own, so that the player's
# work is not counted above).
relay_start
PUBLISH_BENCH_WATCH=1 "$build/bin/publish-bench" "$input" "rtmp://127.0.0.1:$RELAY_PORT/live/watched" \
    "$((seconds < 15 ? 15 : seconds))" >"$work/watched.txt" 2>/dev/null
relay_stop

figure() { awk -v key="$1" '$1 == key { print $2 }' "${2:-$work/ours.txt}"; }
pictures=$(figure pictures)
dropped=$(figure dropped)
mean_delay=$(figure mean_send_delay_ms)
most_delay=$(figure most_send_delay_ms)
glass=$(figure capture_to_picture_median_ms "$work/watched.txt")
glass95=$(figure capture_to_picture_p95_ms "$work/watched.txt")
ratio=$(python3 -c "print(f'{$ours_cpu / $peer_cpu:.2f}')")
ours_left=$(python3 -c "print(f'{$ours_cpu - $devices_cpu:.2f}')")
peer_left=$(python3 -c "print(f'{$peer_noisy_cpu - $peer_input_cpu:.2f}')")
sound_ratio=$(python3 -c "print(f'{$ours_cpu / $peer_noisy_cpu:.2f}')")
like_ratio=$(python3 -c "print(f'{$ours_left / $peer_left:.2f}')")
echo "publishing ${seconds}s of 368x640 at 25 fps, 800 kbit/s, AAC 32 kbit/s"
printf '%-34s %10s %10s %10s\n' figure ours peer target
printf '%-34s %10s %10s %10s\n' "CPU seconds" "$ours_cpu" "$peer_cpu" "-"
printf '%-34s %10s %10s %10s\n' "CPU as a share, as measured" "$ratio" "1.00" "-"
printf '%-34s %10s %10s %10s\n' "CPU seconds, same noisy sound" "$ours_cpu" "$peer_noisy_cpu" "-"
printf '%-34s %10s %10s %10s\n' "CPU as a share, same sound" "$sound_ratio" "1.00" "-"
printf '%-34s %10s %10s %10s\n' "CPU seconds, getting the input" "$devices_cpu" "$peer_input_cpu" "-"
printf '%-34s %10s %10s %10s\n' "CPU seconds, publishing" "$ours_left" "$peer_left" "-"
printf '%-34s %10s %10s %10s\n' "CPU as a share, like for like" "$like_ratio" "1.00" "<= 0.90"
printf '%-34s %10s %10s %10s\n' "pictures captured" "$pictures" "-" "$((seconds * 25))"
printf '%-34s %10s %10s %10s\n' "packets dropped" "$dropped" "-" "0"
printf '%-34s %10s %10s %10s\n' "encoder to network, mean ms" "$mean_delay" "-" "-"
printf '%-34s %10s %10s %10s\n' "encoder to network, most ms" "$most_delay" "-" "-"
# 600 ms of it are the player's buffer.
printf '%-34s %10s %10s %10s\n' "capture to player's picture, median" "$glass" "-" "<= 850"
printf '%-34s %10s %10s %10s\n' "capture to player's picture, p95" "$glass95" "-" "-"
python3 -c "import sys; sys.exit(0 if $like_ratio <= 0.9 and $dropped == 0 and $glass <= 850 else 1)"
