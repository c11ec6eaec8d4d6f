#!/bin/sh
# What a reminder with a long text costs the running program when it falls
# due: its document is written with a reminder of 20, 35,000, 50,000 and
# 10,485,760 characters by zorvane-tool (which keeps the text whole), the
# program opens it with its clock standing at the reminder's moment, and once
# the alarm text window is on the screen the program's peak and present
# resident memory are read, with the window's size. One X server (Xvfb,
# 1920 x 1080) and one session bus for all; fresh home, configuration and data
# folders for each case, so nothing of the user's is read or touched.
#
#   bench/long_text_footprint.sh [BUILD_DIR]      (default: build)
#
# Exit code: 0 measured, every case alive with its window within the screen;
# 2 measured and a case was not; 1 could not measure.
# Needs: a built tree (BUILD_DIR/bin/zorvane, BUILD_DIR/bin/zorvane-tool),
# Xvfb, dbus-daemon, xdotool, python3.
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
    /*) ;;
    *) [ -d "$build" ] || build="$top/$build" ;;
esac
program="$build/bin/zorvane"
tool="$build/bin/zorvane-tool"
screen_w=1920
screen_h=1080
moment=2024-05-15T10:00:00

fail() {
    echo "long_text_footprint: $*" >&2
    exit 1
}

for f in "$program" "$tool"; do
    [ -x "$f" ] || fail "$f is missing; build it first (ninja -C BUILD_DIR zorvane zorvane-tool)"
done
for cmd in Xvfb dbus-daemon xdotool python3; do
    command -v "$cmd" >/dev/null 2>&1 || fail "$cmd is not installed"
done

work=$(mktemp -d)
xvfb=""
bus=""
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    if [ -n "$bus" ]; then kill "$bus" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(cat "$work/display")"

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>/dev/null &
bus=$!
for _ in $(seq 100); do
    [ -s "$work/bus" ] && break
    kill -0 "$bus" 2>/dev/null || fail "dbus-daemon did not start"
    sleep 0.1
done
[ -s "$work/bus" ] || fail "dbus-daemon did not start"
address=$(head -n 1 "$work/bus")

status_kb() {
    awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"
}

# One case: the document, the program, its window, its memory. Appends
# "CHARACTERS HWM_KB RSS_KB WIDTH HEIGHT ALIVE" to $work/results.
run_case() {
    chars=$1
    home="$work/case-$chars"
    mkdir -p "$home/home" "$home/config/Zorvane" "$home/data" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    python3 - "$chars" "$moment" "$home/doc.json" <<'PY'
import json, sys
chars, moment, out = int(sys.argv[1]), sys.argv[2], sys.argv[3]
words = "Remember to read this long reminder text through "
text = (words * (chars // len(words) + 1))[:chars]
json.dump({"reminders": [{"m_dtTime": {"status": 0, "iso": moment}, "m_nState": 1,
                          "m_strText": text, "m_nShowSeconds": 600, "m_bShowOSD": 1}]},
          open(out, "w"))
PY
    "$tool" build "$home/doc.json" -o "$home/doc.alr" >/dev/null ||
        fail "zorvane-tool could not build the document of $chars characters"
    cat >"$home/config/Zorvane/Zorvane.conf" <<CONF
[SoundSettings]
IsMusic=0
IsSayTime=0

[WallpaperSettings]
Enabled=0
CONF
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u WAYLAND_DISPLAY -u SESSION_MANAGER \
        -u QT_QPA_PLATFORMTHEME -u KDE_FULL_SESSION \
        DISPLAY="$display" QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1 \
        DBUS_SESSION_BUS_ADDRESS="$address" ZORVANE_FIXED_TIME="$moment" \
        HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
        "$program" --home "$home/zorvane-home" "$home/doc.alr" >"$home/program.log" 2>&1 &
    pid=$!
    window=""
    for _ in $(seq 600); do
        kill -0 "$pid" 2>/dev/null || break
        window=$(DISPLAY="$display" xdotool search --onlyvisible --name '^AlarmText$' 2>/dev/null |
            head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    width=0
    height=0
    alive=0
    if [ -n "$window" ]; then
        # Drawn and settled: a few seconds of the alarm on the screen.
        sleep 3
        geometry=$(DISPLAY="$display" xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
        width=${geometry%x*}
        height=${geometry#*x}
    fi
    if kill -0 "$pid" 2>/dev/null; then
        alive=1
        echo "$chars $(status_kb VmHWM) $(status_kb VmRSS) $width $height $alive" >>"$work/results"
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    else
        echo "$chars 0 0 $width $height 0" >>"$work/results"
    fi
    wait "$pid" 2>/dev/null || true
    pid=""
}

: >"$work/results"
for chars in 20 35000 50000 10485760; do
    run_case "$chars"
done

awk -v w="$screen_w" -v h="$screen_h" '
BEGIN {
    printf "A due reminder'"'"'s text on a %dx%d screen; 1 MB = 1024 kB\n", w, h
    printf "  %10s  %12s  %12s  %11s  %s\n", "characters", "peak RSS MB", "RSS MB", "window", "state"
    ok = 1
}
{
    fits = $6 == 1 && $4 > 0 && $4 <= w && $5 <= h
    ok = ok && fits
    printf "  %10d  %12.1f  %12.1f  %5dx%-5d  %s\n", $1, $2 / 1024, $3 / 1024, $4, $5, \
        $6 == 1 ? (fits ? "shown within the screen" : "window missing or beyond the screen") \
                : "PROGRAM ENDED"
}
END { exit ok ? 0 : 2 }' "$work/results"
