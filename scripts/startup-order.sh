#!/bin/sh
# Lists the program's functions that run while it starts and waits in the
# tray (the clock hidden, 1,000 reminders), in the order the linker lays them
# out first: src/app/program/startup-order.txt. Kept together, they fill a few
# pages of code instead of touching most of the file, and the program at rest
# keeps only those mapped.
#
# Run it again when what runs at start changes much. A function missing from
# the list works the same; it only lies among the others.
#
#   scripts/startup-order.sh [BUILD_DIR]      (default: build)
#
# It runs bench/idle_footprint.sh's hidden case under callgrind, which
# records every function that runs. valgrind is installed with apt-get
# (through sudo when not root) when missing.
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
    /*) ;;
    *) [ -d "$build" ] || build="$top/$build" ;;
esac
list="$top/src/app/program/startup-order.txt"

if ! command -v valgrind >/dev/null 2>&1; then
    echo "startup-order: installing valgrind" >&2
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y --no-install-recommends valgrind >/dev/null
    else
        sudo apt-get install -y --no-install-recommends valgrind >/dev/null
    fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Mangled names, so the list names the very symbols the linker sees.
status=0
ZRV_IDLE_CASES=hidden ZRV_IDLE_ROUNDS=1 ZRV_IDLE_SETTLE=20 ZRV_IDLE_SECONDS=5 \
    ZRV_IDLE_START_SECONDS=300 \
    ZRV_IDLE_WRAP="valgrind --tool=callgrind --demangle=no --dump-instr=no --callgrind-out-file=$work/calls.%p" \
    "$top/bench/idle_footprint.sh" "$build" >"$work/bench.log" 2>&1 || status=$?
# 2 is the bench's verdict on its goals, meaningless under callgrind.
if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then
    cat "$work/bench.log" >&2
    exit 1
fi
set -- "$work"/calls.*
[ -s "$1" ] || { echo "startup-order: callgrind wrote nothing" >&2; exit 1; }

# Callgrind names each object and function once in full, "ob=(N) NAME", and
# afterwards by number alone. The functions wanted are those that ran in the
# program's own file ("fn=" lines under its "ob=").
python3 - "$build/bin/zorvane" "$@" >"$work/list" <<'EOF'
import os
import re
import sys

program = os.path.realpath(sys.argv[1])
names = set()
for path in sys.argv[2:]:
    objects, functions, current = {}, {}, None
    with open(path, errors="replace") as calls:
        for line in calls:
            m = re.match(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if not m:
                continue
            kind, number, name = m.groups()
            table = objects if kind.endswith("ob") else functions
            if name:
                table[number] = name
            if kind == "ob":
                current = os.path.realpath(objects.get(number, ""))
            elif kind == "fn" and current == program:
                name = functions.get(number, "")
                # Leaves out what is no symbol: "0x..." and "(below main)".
                if name and not name.startswith("0x") and " " not in name:
                    names.add(name)
print("\n".join(sorted(names)))
EOF
[ -s "$work/list" ] || { echo "startup-order: no function of $build/bin/zorvane ran" >&2; exit 1; }
cp "$work/list" "$list"
echo "startup-order: $(wc -l <"$list") functions in $list"
