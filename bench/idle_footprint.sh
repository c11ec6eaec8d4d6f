#!/bin/sh
# What Zorvane costs while it idles, beside the floor of any Qt program in the
# tray (a bare tray icon, built with the benchmarks) and KAlarm, measured the
# same way in the same run: one X server (Xvfb) and one session bus for all,
# with a tray host on that bus, fresh home, configuration and data folders
# for each program, so nothing of the user's is read or touched.
#
# Five cases, each started afresh, left to settle (45 seconds: Qt ages out
# the fonts used only while starting on a 10-second timer, which keeps a Qt
# program busy for about 40 seconds after it starts; that is start-up, not
# idling, and every program gets the same wait), then measured over a window
# of 120 seconds:
#   bare        the bare Qt tray program;
#   shown       Zorvane with the on-screen clock shown (a format without
#               seconds), the frame in the tray and a document of 1,000
#               reminders of every kind, none due in the run;
#   hidden      the same with the clock hidden;
#   hidden100k  the clock hidden and 100,000 reminders;
#   kalarm      KAlarm in the tray with its default (empty) calendar; its
#               Akonadi helpers, where it starts them, are not counted.
# For each: wake-ups per minute (voluntary context switches of all its
# threads, from /proc/PID/task/*/status), scheduler CPU per 30 s (from
# /proc/PID/task/*/schedstat, to the nanosecond: whole 10 ms clock ticks are
# too coarse for a program that wakes for a fraction of a millisecond) and
# resident memory (VmRSS at the end of the window).
# Goals: with the clock hidden, no wake-up at 1,000 and at 100,000 reminders
# alike; with the clock shown, one a minute (its redraw); resident memory,
# with the clock hidden, at most 1.25 times the bare tray program's with
# 1,000 reminders and at most 60 MB with 100,000. With the clock shown the
# program draws text, and keeps the fonts and the text machinery the bare
# program never loads: its ratio to bare is printed, with no goal.
#
#   bench/idle_footprint.sh [BUILD_DIR]      (default: build)
#
# ZRV_IDLE_ROUNDS (default 3), ZRV_IDLE_SECONDS (default 120), ZRV_IDLE_SETTLE
# (default 45) and ZRV_IDLE_CASES (default "bare shown hidden hidden100k
# kalarm") change the rounds, the window, the wait before it and the cases.
# ZRV_IDLE_WRAP is a command Zorvane is run under (scripts/startup-order.sh
# runs it under callgrind; its figures are then not Zorvane's own), and
# ZRV_IDLE_START_SECONDS (default 30) how long a program may take to reach
# the tray, and to end once asked (callgrind writes its record at the end).
# KAlarm is installed with apt-get (through sudo when not root) when missing
# and its case is asked for.
# Exit code: 0 measured and within every goal, 2 measured and over a goal,
# 1 could not measure.
# Needs: a built tree (BUILD_DIR/bin/zorvane, BUILD_DIR/bin/zorvane-tool,
# BUILD_DIR/bench/baretray), Xvfb, dbus-daemon, xdotool, and the tests' tray
# host stand-in (BUILD_DIR/tests/zrv_sni_watcher_standin).
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
    /*) ;;
    *) [ -d "$build" ] || build="$top/$build" ;;
esac
program="$build/bin/zorvane"
tool="$build/bin/zorvane-tool"
bare="$build/bench/baretray"
# A panel's tray host on the session bus, so the programs wait in the tray.
watcher="$build/tests/zrv_sni_watcher_standin"

settle_seconds=${ZRV_IDLE_SETTLE:-45}
measure_seconds=${ZRV_IDLE_SECONDS:-120}
rounds=${ZRV_IDLE_ROUNDS:-3}
cases=${ZRV_IDLE_CASES:-"bare shown hidden hidden100k kalarm"}
per_seconds=30
wrap=${ZRV_IDLE_WRAP:-}
start_seconds=${ZRV_IDLE_START_SECONDS:-30}

fail() {
    echo "idle_footprint: $*" >&2
    exit 1
}

for f in "$program" "$tool" "$watcher" "$bare"; do
    [ -x "$f" ] || fail "$f is missing; build it first (ninja -C BUILD_DIR zorvane zorvane-tool zrv_sni_watcher_standin baretray)"
done
for cmd in Xvfb dbus-daemon xdotool getconf; do
    command -v "$cmd" >/dev/null 2>&1 || fail "$cmd is not installed"
done
if echo "$cases" | grep -qw kalarm && ! command -v kalarm >/dev/null 2>&1; then
    echo "idle_footprint: installing kalarm to measure it beside Zorvane" >&2
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y --no-install-recommends kalarm >/dev/null || fail "could not install kalarm"
    else
        sudo apt-get install -y --no-install-recommends kalarm >/dev/null || fail "could not install kalarm"
    fi
fi

work=$(mktemp -d)
xvfb=""
bus=""
watcher_pid=""
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill -TERM "$pid" 2>/dev/null || true; fi
    if [ -n "$watcher_pid" ]; then kill "$watcher_pid" 2>/dev/null || true; fi
    if [ -n "$bus" ]; then kill "$bus" 2>/dev/null || true; fi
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
make_document() {
awk -v n="$1" -v later="$later" -v hour="$daily_hour" \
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
}' >"$work/reminders$1.json"
"$tool" build "$work/reminders$1.json" -o "$work/reminders$1.alr" >/dev/null ||
    fail "zorvane-tool could not build the document of $1 reminders"
}
make_document 1000
make_document 100000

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

# One session bus for every case; it prints its address once it listens.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>/dev/null &
bus=$!
for _ in $(seq 100); do
    [ -s "$work/bus" ] && break
    kill -0 "$bus" 2>/dev/null || fail "dbus-daemon did not start"
    sleep 0.1
done
[ -s "$work/bus" ] || fail "dbus-daemon did not start"
address=$(head -n 1 "$work/bus")
"$watcher" "$address" >"$work/watcher.log" 2>&1 &
watcher_pid=$!
for _ in $(seq 100); do
    grep -q ready "$work/watcher.log" && break
    kill -0 "$watcher_pid" 2>/dev/null || fail "the tray host stand-in did not start: $(cat "$work/watcher.log")"
    sleep 0.1
done
grep -q ready "$work/watcher.log" || fail "the tray host stand-in did not start"

# Nanoseconds on the CPU, all threads together.
cpu_ns() {
    cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'
}
status_kb() {
    awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"
}
# Times a thread gave the CPU up to wait: its wake-ups, all threads together.
wakeups() {
    cat /proc/"$pid"/task/*/status 2>/dev/null |
        awk '$1 == "voluntary_ctxt_switches:" { s += $2 } END { printf "%d\n", s }'
}

# Each thread's wake-ups so far, one "TID NAME COUNT" a line; the main
# thread is named "main".
thread_wakeups() {
    for task in /proc/"$pid"/task/*; do
        awk -v tid="${task##*/}" -v main="$pid" '$1 == "Name:" { name = tid == main ? "main" : $2 }
            $1 == "voluntary_ctxt_switches:" { print tid, name, $2 }' "$task/status" 2>/dev/null
    done
}
# The threads that woke between two thread_wakeups lists, as NAME=COUNT,...
# ("-" when none did), so a wake-up can be traced to its thread.
woken_threads() {
    awk 'NR == FNR { before[$1] = $3; next }
         { d = $3 - before[$1]; if (d > 0) { out = out (out == "" ? "" : ",") $2 "=" d } }
         END { print out == "" ? "-" : out }' "$1" "$2"
}

# One case: a fresh home, the program started, up when its tray icon has
# registered with the tray host (and, for the clock, the clock is on the
# screen), settled, measured. Appends "CASE NS RSS_KB ANON_KB FILE_KB
# WAKEUPS WOKEN_THREADS" to $work/results.
run_case() {
    name=$1
    home="$work/$name"
    rm -rf "$home"
    mkdir -p "$home/home" "$home/config/Zorvane" "$home/data" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    items=$(grep -c '^item ' "$work/watcher.log" || true)
    case $name in
        shown | hidden | hidden100k)
            visible=1
            [ "$name" = shown ] || visible=0
            reminders=1000
            [ "$name" = hidden100k ] && reminders=100000
            cat >"$home/config/Zorvane/Zorvane.conf" <<CONF
[ClockSettings]
isClockVisible=$visible

[AppSettings]
MainFrameVisible=0

[SoundSettings]
IsMusic=0
IsSayTime=0

[WallpaperSettings]
Enabled=0
CONF
            # Nothing is due in the window: the shipped chime plug-in, which
            # chimes every full hour from 8 to 22 unless told otherwise, is
            # given no hour, as the spoken time is turned off above.
            mkdir -p "$home/config/zorvane"
            echo "Hours=" >"$home/config/zorvane/chime.conf"
            # shellcheck disable=SC2086 # the wrapper is a command with its arguments
            set -- $wrap "$program" --home "$home/zorvane-home" "$work/reminders$reminders.alr"
            ;;
        bare)
            set -- "$bare"
            ;;
        kalarm)
            set -- kalarm --tray
            ;;
    esac
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u WAYLAND_DISPLAY -u SESSION_MANAGER \
        -u QT_QPA_PLATFORMTHEME -u KDE_FULL_SESSION \
        DISPLAY="$display" QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1 \
        DBUS_SESSION_BUS_ADDRESS="$address" \
        HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
        "$@" >"$home/program.log" 2>&1 &
    pid=$!
    up=0
    for _ in $(seq $((start_seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || fail "$name ended at start: $(tail -n 5 "$home/program.log")"
        if [ "$(grep -c '^item ' "$work/watcher.log" || true)" -gt "$items" ]; then
            if [ "$name" != shown ] || DISPLAY="$display" xdotool search --onlyvisible \
                --name '^AlarmClock$' >/dev/null 2>&1; then
                up=1
                break
            fi
        fi
        sleep 0.1
    done
    [ "$up" = 1 ] || fail "$name did not reach the tray within $start_seconds seconds"
    sleep "$settle_seconds"
    [ -r "/proc/$pid/stat" ] || fail "$name ended while settling"
    start_ns=$(cpu_ns)
    start_wakeups=$(wakeups)
    thread_wakeups >"$work/threads.before"
    sleep "$measure_seconds"
    [ -r "/proc/$pid/stat" ] || fail "$name ended during the measurement"
    end_ns=$(cpu_ns)
    end_wakeups=$(wakeups)
    thread_wakeups >"$work/threads.after"
    echo "$name $((end_ns - start_ns)) $(status_kb VmRSS) $(status_kb RssAnon) $(status_kb RssFile) $((end_wakeups - start_wakeups)) $(woken_threads "$work/threads.before" "$work/threads.after")" \
        >>"$work/results"
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq $((start_seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
}

: >"$work/results"
round=1
while [ "$round" -le "$rounds" ]; do
    for name in $cases; do
        run_case "$name"
    done
    round=$((round + 1))
done

awk -v rounds="$rounds" -v secs="$measure_seconds" -v per="$per_seconds" -v settle="$settle_seconds" '
function median(list, count,    a, i, j, t) {
    split(list, a, " ")
    for (i = 1; i <= count; i++)
        for (j = i + 1; j <= count; j++)
            if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return count % 2 ? a[(count + 1) / 2] : (a[count / 2] + a[count / 2 + 1]) / 2
}
{
    cpu[$1] = cpu[$1] " " ($2 / 1e9) * per / secs
    rss[$1] = rss[$1] " " $3 / 1024
    anon[$1] = anon[$1] " " $4 / 1024
    file[$1] = file[$1] " " $5 / 1024
    wake[$1] = wake[$1] " " $6 * 60 / secs
    count[$1]++
}
function row(c, label) {
    if (!(c in count)) return
    printf "  %-34s %8.2f   %8.4f   %6.1f (anon %.1f, file %.1f)\n", label, mwake[c], mcpu[c], \
        mrss[c], manon[c], mfile[c]
}
function goal(text, ok) {
    printf "  %-60s %s\n", text, ok ? "met" : "NOT MET"
    return ok
}
END {
    for (c in count) {
        mcpu[c] = median(cpu[c], count[c]); mrss[c] = median(rss[c], count[c])
        manon[c] = median(anon[c], count[c]); mfile[c] = median(file[c], count[c])
        mwake[c] = median(wake[c], count[c])
    }
    printf "Idle costs, medians of %d runs of each case, measured over %d s after %d s of settling\n", \
        rounds, secs, settle
    printf "  %-34s %8s   %8s   %s\n", "case", "wake/min", "CPU s/30s", "VmRSS MB"
    row("bare", "bare Qt tray program")
    row("shown", "Zorvane, clock shown, 1,000")
    row("hidden", "Zorvane, clock hidden, 1,000")
    row("hidden100k", "Zorvane, clock hidden, 100,000")
    row("kalarm", "KAlarm process")
    ok = 1
    if ("hidden" in count) ok = goal("clock hidden, 1,000 reminders: no wake-up", mwake["hidden"] < 0.5) && ok
    if ("hidden100k" in count) ok = goal("clock hidden, 100,000 reminders: no wake-up", mwake["hidden100k"] < 0.5) && ok
    if ("shown" in count) ok = goal("clock shown: one wake-up a minute", mwake["shown"] < 1.5) && ok
    if (("hidden" in count) && ("bare" in count)) {
        ok = goal(sprintf("clock hidden: memory at most 1.25 x bare (%.1f MB)", 1.25 * mrss["bare"]), \
                  mrss["hidden"] <= 1.25 * mrss["bare"]) && ok
    }
    if (("shown" in count) && ("bare" in count))
        printf "  %-60s %.2f x bare\n", "clock shown (it draws text; no goal):", mrss["shown"] / mrss["bare"]
    if ("hidden100k" in count) ok = goal("memory with 100,000 reminders at most 60 MB", mrss["hidden100k"] <= 60) && ok
    printf "  every run (case, wake-ups/min, CPU s per %d s, VmRSS MB):", per
    exit ok ? 0 : 2
}' "$work/results" && status=0 || status=$?
awk -v secs="$measure_seconds" -v per="$per_seconds" \
    '{ printf " %s %.2f %.4f %.1f (woken: %s);", $1, $6 * 60 / secs, ($2 / 1e9) * per / secs, $3 / 1024, $7 } END { print "" }' \
    "$work/results"
exit "$status"
