#!/bin/sh
# Sets the wallpaper of a 1920x1080 X screen from one 4000x3000 JPEG as a whole
# process, ours (build/bench/wallpaper_apply: decode, compose, write the BMP,
# set the root pixmap, as the program does) against feh --bg-scale and
# hsetroot -fill, in turn in one run, and prints the median time and peak
# memory of each beside the goals: at most 0.7 x feh's time, peak memory at
# most feh's.
#
# Needs: a built tree (cmake --build build --target wallpaper_apply), Xvfb,
# ImageMagick, python3; feh and hsetroot are installed here when missing.
# RUNS (default 7, at least 5) sets the repetitions of each command.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
ours="$top/build/bench/wallpaper_apply"
runs=${RUNS:-7}
[ "$runs" -ge 5 ] || runs=5
[ -x "$ours" ] || { echo "build wallpaper_apply first: $ours is missing" >&2; exit 1; }

if ! command -v feh >/dev/null || ! command -v hsetroot >/dev/null; then
    as_root=""
    [ "$(id -u)" -eq 0 ] || as_root=sudo
    $as_root apt-get install -y --no-install-recommends feh hsetroot >/dev/null
fi

work=$(mktemp -d)
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

picture="$work/photo.jpg"
# A photo-like picture: smooth gradients with noise, so JPEG has real work.
convert-im6.q16 -size 4000x3000 -seed 4000 plasma:fractal -quality 90 "$picture"

# The server picks a free display number and writes it once it is ready.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" \
    >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=:$(cat "$work/display")
mkdir -p "$work/home" "$work/zorvane"

# Without a desktop named, ours takes the X root window as feh and hsetroot
# do, and never the wallpaper of the session this runs in.
env -u XDG_CURRENT_DESKTOP -u XDG_SESSION_TYPE -u WAYLAND_DISPLAY -u SWAYSOCK \
    -u KDE_SESSION_VERSION DISPLAY=$display HOME="$work/home" RUNS=$runs \
    python3 - "$ours" "$picture" "$work/zorvane" <<'EOF'
# Each run is one child process: its wall time from the clock, its CPU time
# and peak resident memory from the kernel's accounting of that child.
import os, statistics, subprocess, sys, tempfile, time

ours, picture, folder = sys.argv[1:4]
runs = int(os.environ["RUNS"])
commands = {
    "zorvane": [ours, picture, "1920x1080", "stretch", folder],
    "feh": ["feh", "--no-fehbg", "--bg-scale", picture],
    "hsetroot": ["hsetroot", "-fill", picture],
}

def run(argv):
    with tempfile.TemporaryFile() as errors:
        start = time.monotonic()
        child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            errors.seek(0)
            text = errors.read().decode(errors="replace").strip()
            sys.exit(f"{argv[0]} failed ({child.returncode}): {text}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0

figures = {name: [] for name in commands}
for argv in commands.values():
    run(argv)  # warm-up: files in the page cache, libraries loaded once
for _ in range(runs):
    for name, argv in commands.items():
        figures[name].append(run(argv))

def median(name, i):
    return statistics.median(f[i] for f in figures[name])

print(f"4000x3000 JPEG on a 1920x1080 screen, whole process, median of {runs} runs in turn")
print(f"{'':10} {'wall ms':>9} {'cpu ms':>9} {'peak MiB':>9}")
for name in commands:
    print(f"{name:10} {median(name, 0) * 1000:9.1f} {median(name, 1) * 1000:9.1f} "
          f"{median(name, 2):9.1f}")
pairs = lambda i: statistics.median(a[i] / b[i] for a, b in zip(figures["zorvane"], figures["feh"]))
print(f"zorvane/feh wall {pairs(0):.2f}, cpu {pairs(1):.2f} (goal at most 0.70); "
      f"peak {median('zorvane', 2):.1f} MiB against feh's {median('feh', 2):.1f} "
      f"(goal at most feh's)")
EOF
