#!/bin/sh
# What Zorvane costs while it idles: the on-screen clock shown, the frame in
# the tray, and a document of 1,000 reminders of every kind, none of them due
# during the run. After the program has settled for 5 seconds, resident
# memory (VmRSS, and the peak VmHWM, from /proc/PID/status) and the CPU time
# used over 30 seconds (the scheduler's own run time of every thread, from
# /proc/PID/task/*/schedstat, to the nanosecond; utime + stime from
# /proc/PID/stat count whole 10 ms clock ticks and are shown beside) are printed beside
# their goals: at most 40 MB resident and 0.05 CPU seconds per 30 seconds.
#
#   bench/idle_footprint.sh [BUILD_DIR]      (default: build)
#
# The program runs on an X server and a session bus of its own (Xvfb,
# dbus-run-session) with fresh home, configuration and data folders, so
# nothing of the user's is read or touched.
# Exit code: 0 measured and within both goals, 2 measured and over a goal,
# 1 could not measure.
# Needs: a built tree (BUILD_DIR/bin/zorvane, BUILD_DIR/bin/zorvane-tool),
# Xvfb, dbus-run-session, xdotool, and the tests' tray host stand-in
# (BUILD_DIR/tests/zrv_sni_watcher_standin).
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
    /*) ;;
    *) [ -d "$build" ] || build="$top/$build" ;;
esac
program="$build/bin/zorvane"
tool="$build/bin/zorvane-tool"
# A panel's tray host on the session bus, so the frame can wait in the tray.
watcher="$build/tests/zrv_sni_watcher_standin"

settle_seconds=5
measure_seconds=30
goal_mb=40
goal_cpu=0.05
reminders=1000

fail() {
    echo "idle_footprint: $*" >&2
    exit 1
}

for f in "$program" "$tool" "$watcher"; do
    [ -x "$f" ] || fail "$f is missing; build it first (ninja -C BUILD_DIR zorvane zorvane-tool zrv_sni_watcher_standin)"
done
for cmd in Xvfb dbus-run-session xdotool getconf; do
    command -v "$cmd" >/dev/null 2>&1 || fail "$cmd is not installed"
done

work=$(mktemp -d)
xvfb=""
pid=""
session=""
cleanup() {
    if [ -n "$pid" ]; then kill -TERM "$pid" 2>/dev/null || true; fi
    if [ -n "$session" ]; then wait "$session" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The document: one-time reminders two days ahead, daily ones six hours away
# from now, countdowns ending in five hours, and switched-off ones due in a
# minute (inactive, so they never show).
later=$(date -d '+2 days' +%Y-%m-%d)
daily_hour=$(( ($(date +%-H) + 6) % 24 ))
timer_end=$(date -d '+5 hours' +%Y-%m-%dT%H:%M:%S)
soon=$(date -d '+1 minute' +%Y-%m-%dT%H:%M:%S)
awk -v n="$reminders" -v later="$later" -v hour="$daily_hour" \
    -v timer_end="$timer_end" -v soon="$soon" 'BEGIN {
    printf "{\"reminders\": [\n"
    for (i = 0; i < n; i++) {
        kind = i % 4
        minute = i % 60
        if (kind == 0) {
            time = sprintf("%sT%02d:%02d:00", later, (i / 60) % 24, minute)
            fields = "\"m_nState\": 1"
        } else if (kind == 1) {
            time = sprintf("2024-01-01T%02d:%02d:00", hour, minute)
            fields = "\"m_nState\": 1, \"m_bDaily\": 1, \"m_nWeekDays\": 127"
        } else if (kind == 2) {
            time = timer_end
            fields = "\"m_nState\": 1, \"m_bTimer\": 1, \"m_nTimerMinutes\": 300"
        } else {
            time = soon
            fields = "\"m_nState\": 0"
        }
        printf "  {\"m_dtTime\": {\"status\": 0, \"iso\": \"%s\"}, %s, ", time, fields
        printf "\"m_strText\": \"Reminder %d of the idle run\", \"m_nShowSeconds\": 60}%s\n", \
            i + 1, (i + 1 < n) ? "," : ""
    }
    printf "]}\n"
}' >"$work/reminders.json"
"$tool" build "$work/reminders.json" -o "$work/reminders.alr" >/dev/null ||
    fail "zorvane-tool could not build the document"

mkdir -p "$work/home" "$work/config/Zorvane" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
cat >"$work/config/Zorvane/Zorvane.conf" <<'EOF'
[ClockSettings]
isClockVisible=1

[AppSettings]
MainFrameVisible=0

[SoundSettings]
IsMusic=0
IsSayTime=0

[WallpaperSettings]
Enabled=0
EOF

# An X server of its own; it names its display once it is ready.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(cat "$work/display")"

# The inner shell notes its pid, then becomes the program.
# shellcheck disable=SC2016
env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u WAYLAND_DISPLAY -u SESSION_MANAGER \
    -u QT_QPA_PLATFORMTHEME -u DBUS_SESSION_BUS_ADDRESS \
    DISPLAY="$display" QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1 \
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
    dbus-run-session -- sh -c '"$3" >"$1/watcher.log" 2>&1 &
        for _ in $(seq 100); do grep -q ready "$1/watcher.log" && break; sleep 0.1; done
        echo $$ >"$1/pid"; exec "$2" --home "$1/zorvane-home" "$1/reminders.alr"' \
    sh "$work" "$program" "$watcher" >"$work/program.log" 2>&1 &
session=$!

# Up when the clock is on the screen.
for _ in $(seq 200); do
    [ -s "$work/pid" ] && DISPLAY="$display" xdotool search --onlyvisible --name '^AlarmClock$' \
        >/dev/null 2>&1 && break
    kill -0 "$session" 2>/dev/null || fail "the program ended at start: $(cat "$work/program.log")"
    sleep 0.1
done
[ -s "$work/pid" ] || fail "the program did not start"
pid=$(cat "$work/pid")
DISPLAY="$display" xdotool search --onlyvisible --name '^AlarmClock$' >/dev/null 2>&1 ||
    fail "the clock did not show within 20 seconds"

# utime + stime in clock ticks; the fields after the command name, which
# ends with the last ")".
cpu_ticks() {
    sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'
}
# Nanoseconds on the CPU, all threads together. Clock ticks only say in which
# 10 ms tick the program happened to run, which for a program that wakes for
# a fraction of a millisecond a few times a second is mostly chance.
cpu_ns() {
    cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'
}
status_kb() {
    awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"
}

sleep "$settle_seconds"
[ -r "/proc/$pid/stat" ] || fail "the program ended while settling"
start=$(cpu_ticks)
start_ns=$(cpu_ns)
sleep "$measure_seconds"
[ -r "/proc/$pid/stat" ] || fail "the program ended during the measurement"
end=$(cpu_ticks)
end_ns=$(cpu_ns)
rss_kb=$(status_kb VmRSS)
hwm_kb=$(status_kb VmHWM)
anon_kb=$(status_kb RssAnon)
file_kb=$(status_kb RssFile)
hz=$(getconf CLK_TCK)
if [ -z "$start" ] || [ -z "$end" ] || [ -z "$start_ns" ] || [ -z "$end_ns" ] || [ -z "$rss_kb" ] || [ -z "$hwm_kb" ] || [ "$hz" -le 0 ]; then
    fail "could not read /proc/$pid"
fi

awk -v rss="$rss_kb" -v hwm="$hwm_kb" -v anon="${anon_kb:-0}" -v file="${file_kb:-0}" -v ticks=$((end - start)) -v hz="$hz" \
    -v ns=$((end_ns - start_ns)) \
    -v goal_mb="$goal_mb" -v goal_cpu="$goal_cpu" -v secs="$measure_seconds" \
    -v n="$reminders" 'BEGIN {
    rss_mb = rss / 1024; hwm_mb = hwm / 1024; cpu = ns / 1e9
    mem_ok = rss_mb <= goal_mb; cpu_ok = cpu <= goal_cpu
    printf "Zorvane idling: clock shown, %d reminders, %d s after settling (1 MB = 1024 kB)\n", n, secs
    printf "  resident memory  VmRSS %.1f MB (peak VmHWM %.1f MB)   goal <= %d MB   %s\n", \
        rss_mb, hwm_mb, goal_mb, mem_ok ? "met" : "NOT MET"
    printf "                   of it %.1f MB anonymous (RssAnon), %.1f MB mapped files, mostly shared libraries (RssFile)\n", \
        anon / 1024, file / 1024
    printf "  CPU time         %.4f s in %d s (clock ticks: %d at %d/s)     goal <= %.2f s   %s\n", \
        cpu, secs, ticks, hz, goal_cpu, cpu_ok ? "met" : "NOT MET"
    exit (mem_ok && cpu_ok) ? 0 : 2
}'
