#!/usr/bin/env bash
# The application's start beside a bare Qt Quick window with one Controls page (bench/start-peer.cpp), both under Xvfb
# with the same software GL.
#
#   bench/start.sh BUILD_DIR [BEFORE]    START_BENCH_RUNS=N for another number of runs of each (default 7)
#
# Each program runs from its launch to its first frame on the screen, which it reports and then ends (the application
# with CHENGYUTAI_FIRST_FRAME set; with no one signed in its first screen is the sign-in screen). Both keep their
# caches between runs in one home folder, as on a phone, and one run of each warms them before the runs measured,
# which take turns, in one order and then in the other, so that neither always follows the same program. Figure: the
# median of each, and their ratio. Target: the application within 1.3 times the peer. BEFORE, the build folder of
# another version or a copy of its program, adds that application to the same turns, for a before and after.
set -euo pipefail
build=${1:?usage: bench/start.sh BUILD_DIR [BEFORE]}
before=${2:-}
runs=${START_BENCH_RUNS:-7}
cmake --build "$build" --target chengyutai chengyutai-backend start-peer >/dev/null
before_program=
if [[ -d $before ]]; then
    cmake --build "$before" --target chengyutai >/dev/null
    before_program=$before/bin/chengyutai
elif [[ -n $before ]]; then
    before_program=$before
fi

work=$(mktemp -d)
display_pid= backend_pid=
cleanup() {
    [[ -n $backend_pid ]] && { kill "$backend_pid" 2>/dev/null || true; wait "$backend_pid" 2>/dev/null || true; }
    [[ -n $display_pid ]] && { kill "$display_pid" 2>/dev/null || true; wait "$display_pid" 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT

exec 3< <(Xvfb -displayfd 1 -screen 0 375x667x24 -nolisten tcp 2>/dev/null & echo $! >"$work/xvfb.pid"; wait)
read -r display <&3
display_pid=$(cat "$work/xvfb.pid")

mkdir -p "$work/settings" "$work/home"
chmod 700 "$work/home"
"$build/bin/chengyutai-backend" --data "$work/backend" --keys "$work/keys.ini" \
    --client-settings "$work/settings/release.ini" >"$work/backend.out" 2>"$work/backend.log" &
backend_pid=$!
for _ in $(seq 1200); do
    grep -qx ready "$work/backend.out" 2>/dev/null && break
    sleep 0.05
done
grep -qx ready "$work/backend.out" || { echo "bench/start.sh: the backend did not start" >&2; exit 1; }

DISPLAY=:$display HOME=$work/home XDG_RUNTIME_DIR=$work/home CHENGYUTAI_SETTINGS=$work/settings \
    QT_QPA_PLATFORM=xcb CHENGYUTAI_FIRST_FRAME=1 python3 - "$build/bin/chengyutai" "$build/bin/start-peer" "$runs" \
    ${before_program:+"$before_program"} <<'PY'
import statistics, subprocess, sys, time

ours, peer, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
before = sys.argv[4] if len(sys.argv) > 4 else None

def first_frame(program):
    start = time.monotonic()
    process = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for line in process.stdout:
        if line.strip() == "first-frame":
            spent = (time.monotonic() - start) * 1000
            break
    else:
        spent = None
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    if spent is None:
        sys.exit(f"bench/start.sh: {program} showed no frame")
    return spent

programs = {"ours": ours, "peer": peer} | ({"before": before} if before else {})
for program in programs.values():
    first_frame(program)
times = {name: [] for name in programs}
for turn in range(runs):
    order = list(programs.items())
    for name, program in order if turn % 2 == 0 else reversed(order):
        times[name].append(first_frame(program))
def runs_of(name):
    return ', '.join(f'{t:.0f}' for t in times[name])
o, p = statistics.median(times["ours"]), statistics.median(times["peer"])
ratio = o / p
print(f"first frame of the sign-in screen: median {o:.0f} ms (runs {runs_of('ours')})")
if before:
    b = statistics.median(times["before"])
    print(f"the same, the build before:        median {b:.0f} ms (runs {runs_of('before')}), ratio {b / p:.2f}")
print(f"first frame of the bare window:    median {p:.0f} ms (runs {runs_of('peer')})")
print(f"ratio {ratio:.2f} (target <= 1.3) {'ok' if ratio <= 1.3 else 'MISSED'}")
sys.exit(0 if ratio <= 1.3 else 1)
PY
