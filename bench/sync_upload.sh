#!/bin/sh
# What a first upload to a CalDAV server costs, and a sync that finds nothing
# changed: a document of N one-time reminders (default 1,000) is synced with
# `zorvane-tool sync` to a fresh Radicale on 127.0.0.1 (started here, in a
# folder of its own, with a user and password), then synced again.
#
# Prints for each sync the wall time, the tool's CPU time and peak memory, the requests
# the server answered by method, and the server's own time per PUT at the
# start and at the end of the upload (from its log): a server that keeps a
# history per collection takes longer for each item the calendar already
# holds, so the first upload grows faster than the number of items, whatever
# the client does.
#
#   bench/sync_upload.sh [N] [BUILD_DIR]      (defaults: 1000, build)
#
# Exit code: 0 measured, 1 could not measure.
# Needs: BUILD_DIR/bin/zorvane-tool, radicale, htpasswd (apache2-utils),
# GNU time (the package time), setpriv when run as root (Radicale then runs
# as nobody).
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-1000}
build=${2:-build}
case $build in
    /*) ;;
    *) [ -d "$build" ] || build="$top/$build" ;;
esac
tool="$build/bin/zorvane-tool"

fail() {
    echo "sync_upload: $*" >&2
    exit 1
}
[ -x "$tool" ] || fail "no $tool: build first"
command -v radicale >/dev/null || fail "radicale is not installed"
command -v htpasswd >/dev/null || fail "htpasswd (apache2-utils) is not installed"
[ -x /usr/bin/time ] || fail "GNU time is not installed (the package time)"

work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

htpasswd -m -b -c "$work/users" anna secret 2>/dev/null || fail "htpasswd failed"
echo secret >"$work/password"
mkdir "$work/storage"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/config" <<EOF
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $work/users
htpasswd_encryption = md5
delay = 0
[rights]
type = owner_only
[storage]
filesystem_folder = $work/storage
[logging]
level = info
EOF
if [ "$(id -u)" = 0 ]; then
    # Radicale is not meant to run as root: as nobody, over its own folder.
    chmod 755 "$work"
    chmod 777 "$work/storage"
    chmod 644 "$work/users" "$work/config"
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        radicale --config "$work/config" 2>"$work/log" &
else
    radicale --config "$work/config" 2>"$work/log" &
fi
server=$!
for _ in $(seq 100); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" \
        2>/dev/null && break
    kill -0 "$server" 2>/dev/null || fail "radicale did not start"
    sleep 0.1
done

awk -v n="$count" 'BEGIN {
    printf "{\"reminders\": [\n"
    for (i = 0; i < n; i++) {
        printf "  {\"m_dtTime\": {\"status\": 0, \"iso\": \"2030-01-%02dT%02d:%02d:00\"}, ", \
            i % 28 + 1, (i / 60) % 24, i % 60
        printf "\"m_nState\": 1, \"m_strText\": \"Reminder %d of the upload\", ", i + 1
        printf "\"m_nShowSeconds\": 60}%s\n", (i + 1 < n) ? "," : ""
    }
    printf "]}\n"
}' >"$work/reminders.json"
"$tool" build "$work/reminders.json" -o "$work/reminders.alr" >/dev/null ||
    fail "zorvane-tool could not build the document"

# The tool keeps its sync state beside its settings: a home of its own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
requests() { grep -c "request for" "$work/log" || true; }
sync_once() {
    /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$tool" sync "$work/reminders.alr" \
        --url "http://127.0.0.1:$port/" --user anna --password-file "$work/password" \
        >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "the sync failed"; }
    read -r seconds kb user system <"$work/time"
    echo "$1: $seconds s (the tool's CPU: $user s user, $system s system), peak $((kb / 1024)) MB; $(tail -n 1 "$work/out")"
}

echo "first upload of $count reminders to Radicale $(radicale --version 2>/dev/null)"
sync_once "first sync"
before=$(requests)
sync_once "nothing changed"
echo "requests of the sync that found nothing changed: $(($(requests) - before))"
echo "requests of both, by method:"
grep "request for" "$work/log" |
    sed -n "s/.*\] \([A-Z]*\) request for.*/\1/p" | sort | uniq -c | sed 's/^/  /'
grep "PUT response" "$work/log" | sed -n 's/.* in \([0-9.]*\) seconds.*/\1/p' >"$work/puts"
awk '{ t[NR] = $1 } END {
    if (NR < 20) exit
    for (i = 1; i <= 10; i++) { a += t[i]; b += t[NR - 10 + i] }
    printf "server time per PUT: %.1f ms for the first ten, %.1f ms for the last ten\n", \
        a * 100, b * 100
}' "$work/puts"
