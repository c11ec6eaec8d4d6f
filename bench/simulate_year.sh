#!/bin/sh
# `zorvane-tool simulate` over a whole year of a generated 10,000-reminder
# document, timed as a whole process with /usr/bin/time, beside the goal of
# 60 s. The document is the kind people keep (seeded, the same every run):
# one-time reminders spread over the year, daily ones on chosen weekdays at
# random times, some timers, every window the default minute. It is written as
# JSON and turned into a document by `zorvane-tool build`.
#
#   bench/simulate_year.sh [BUILD_DIR]      (default: build)
#
# ZRV_YEAR_RUNS (default 5) sets the runs; the median wall time is printed.
# Exit code: 0 within the goal, 2 over it, 1 could not measure.
set -eu
build=${1:-build}
tool="$build/bin/zorvane-tool"
runs=${ZRV_YEAR_RUNS:-5}
[ -x "$tool" ] || { echo "no $tool: build zorvane-tool first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/year.json" <<'PY'
import json, random, sys
rng = random.Random(2024)
ole_2024 = 45292  # 2024-01-01 on the OLE date scale
reminders = []
for i in range(10000):
    kind = rng.randrange(100)
    day = ole_2024 + rng.randrange(366)
    minute = 6 * 60 + rng.randrange(17 * 60)
    r = {"m_dtTime": {"status": 0, "ole": day + minute / 1440.0},
         "m_nShowSeconds": 60, "m_strText": "Reminder %d" % i,
         "m_strSound": "/music/alarm.ogg" if rng.randrange(2) else ""}
    if kind < 20:
        r["m_bDaily"] = 1
        r["m_nWeekDays"] = rng.choice([0x7F, 0x3E, 0x41, 0x2A, 0x14])
    elif kind < 25:
        r["m_bTimer"] = 1
    reminders.append(r)
json.dump({"reminders": reminders}, open(sys.argv[1], "w"))
PY
"$tool" build "$work/year.json" -o "$work/year.alr"

i=0
: >"$work/walls"
while [ "$i" -lt "$runs" ]; do
    /usr/bin/time -f '%e %U %M' -o "$work/time" \
        "$tool" simulate "$work/year.alr" --from 2024-01-01T00:00:00 --to 2024-12-31T23:59:59 \
        >"$work/lines"
    cat "$work/time" >>"$work/walls"
    i=$((i + 1))
done
lines=$(wc -l <"$work/lines")
sort -n "$work/walls" | awk -v runs="$runs" -v lines="$lines" '
    { wall[NR] = $1; user[NR] = $2; rss[NR] = $3 }
    END {
        m = int((NR + 1) / 2)
        printf "simulate a year, 10,000 reminders, %d lines, median of %d runs:\n", lines, runs
        printf "  wall %.2f s (user %.2f s, peak %.1f MiB)   goal: under 60 s\n", wall[m], user[m], rss[m] / 1024
        exit wall[m] < 60 ? 0 : 2
    }'
