#!/bin/bash
# Makes every picture of the user guide (docs/images/NAME-LANG.png) and the
# sample document docs/sample.alr from the program as built.
#
#   docs/make-pictures.sh [BUILD_DIR]        (default: build; `make docs` runs it)
#
# The real program (BUILD_DIR/bin/zorvane) runs on its own X server (Xvfb)
# with openbox, its own session bus, a fresh home folder and settings, and a
# clock stopped at one moment (ZORVANE_FIXED_TIME), so the pictures come out
# the same on every run. Windows are opened the way a user opens them: keys
# typed with xdotool, and `zorvane --action`.
set -euo pipefail

docs=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$docs")
build=$(cd "${1:-$root/build}" && pwd)
program=$build/bin/zorvane
tool=$build/bin/zorvane-tool
images=$docs/images

# The pictures' moment: Wednesday, 15 May 2024, 10:08:30.
readonly NOW=2024-05-15T10:08:30
# When the sample's first reminder is showing.
readonly ALARM_NOW=2024-05-15T16:30:02

IM_CONVERT=convert-im6.q16
IM_IMPORT=import-im6.q16
IM_DISPLAY=display-im6.q16

for needed in "$program" "$tool"; do
    if [ ! -x "$needed" ]; then
        echo "make-pictures: $needed is not built" >&2
        exit 1
    fi
done
for command in Xvfb openbox dbus-run-session xdotool xwininfo xprop \
    "$IM_CONVERT" "$IM_IMPORT" "$IM_DISPLAY"; do
    if ! command -v "$command" >/dev/null; then
        echo "make-pictures: $command is missing (scripts/setup-deps.sh installs it)" >&2
        exit 1
    fi
done

# ---------------------------------------------------------------------------
# Outside: the scratch folders and the X server, then this script again inside
# a session bus of its own, with nothing of the user's desktop in its
# environment.
if [ "${ZRV_PICTURES_INSIDE:-}" != 1 ]; then
    work=$(mktemp -d)
    xvfb=
    cleanup() {
        if [ -n "$xvfb" ]; then
            kill "$xvfb" 2>/dev/null || true
            wait "$xvfb" 2>/dev/null || true
        fi
        rm -rf "$work"
    }
    trap cleanup EXIT
    mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime"
    chmod 700 "$work/runtime"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$work/display" ]; then
        echo "make-pictures: Xvfb did not start: $(cat "$work/xvfb.log")" >&2
        exit 1
    fi
    env -i PATH="$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
        XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
        XDG_RUNTIME_DIR="$work/runtime" DISPLAY=":$(cat "$work/display")" \
        QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1 LC_ALL=C.UTF-8 TZ=UTC \
        ZRV_PICTURES_INSIDE=1 ZRV_PICTURES_WORK="$work" \
        dbus-run-session -- "$0" "$build"
    exit
fi

# ---------------------------------------------------------------------------
# Inside.
work=$ZRV_PICTURES_WORK
zhome=$work/zorvane-home
settings=$XDG_CONFIG_HOME/Zorvane/Zorvane.conf
running=
manager=

stop_program() {
    if [ -n "$running" ]; then
        kill "$running" 2>/dev/null || true
        wait "$running" 2>/dev/null || true
        running=
    fi
}
finish() {
    stop_program
    if [ -n "$manager" ]; then
        kill "$manager" 2>/dev/null || true
        wait "$manager" 2>/dev/null || true
    fi
}
trap finish EXIT

fail() {
    echo "make-pictures: $*" >&2
    exit 1
}

# Polls `$@` until it succeeds, at most 10 seconds.
wait_until() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

visible_windows() {
    xdotool search --onlyvisible --name . 2>/dev/null | sort || true
}

# Runs `$@` (what opens a window) and prints the id of the one visible window
# that was not there before.
opened_by() {
    local before after fresh
    before=$(visible_windows)
    "$@"
    for _ in $(seq 100); do
        after=$(visible_windows)
        fresh=$(comm -13 <(echo "$before") <(echo "$after") | head -n 1)
        if [ -n "$fresh" ]; then
            # Its first paint.
            sleep 0.6
            echo "$fresh"
            return 0
        fi
        sleep 0.1
    done
    fail "no window opened after: $*"
}

window_named() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# The window `id` with its frame, as the user sees it.
shoot() {
    local id=$1 name=$2
    sleep 0.4
    "$IM_IMPORT" -window "$id" -frame "$work/shot.png"
    "$IM_CONVERT" "$work/shot.png" -strip "$images/$name.png"
    echo "  $name.png"
}

# A part of the screen: X Y W H.
shoot_area() {
    local x=$1 y=$2 w=$3 h=$4 name=$5
    sleep 0.4
    "$IM_IMPORT" -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/shot.png"
    "$IM_CONVERT" "$work/shot.png" -strip "$images/$name.png"
    echo "  $name.png"
}

# The place of a window: "X Y W H".
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

keys() {
    local id=$1
    shift
    xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
    xdotool key --delay 120 "$@"
}

type_into() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    xdotool type --delay 25 "$2"
}

# The sample document in one language: TEXTS are the texts of its three
# reminders and two day notes, in that order.
sample_json() {
    cat <<EOF
{
  "reminders": [
    {"m_dtTime": {"status": 0, "iso": "2024-05-15T16:30:00"}, "m_nState": 1,
     "m_strText": "$1", "m_nShowSeconds": 60, "m_bShowOSD": 1, "m_strNotifier": "Sky Note"},
    {"m_dtTime": {"status": 0, "iso": "2024-05-15T09:45:00"}, "m_nState": 1, "m_bDaily": 1,
     "m_nWeekDays": 62, "m_strText": "$2", "m_nShowSeconds": 60, "m_bShowOSD": 1},
    {"m_dtTime": {"status": 0, "iso": "2024-05-15T10:33:30"}, "m_nState": 1, "m_bTimer": 1,
     "m_nTimerMinutes": 25, "m_strText": "$3", "m_nShowSeconds": 60, "m_bShowOSD": 1}
  ],
  "dayNotes": [
    {"m_strText": "$4", "m_dtDate": {"status": 0, "iso": "1960-05-20T00:00:00"},
     "m_nRepeat": 0, "m_nType": 1},
    {"m_strText": "$5", "m_dtDate": {"status": 0, "iso": "2024-05-15T00:00:00"},
     "m_nRepeat": 4, "m_nType": 5},
    {"m_strText": "$6", "m_dtDate": {"status": 0, "iso": "2024-05-09T00:00:00"},
     "m_nRepeat": 0, "m_nType": 3}
  ],
  "m_QuickStrings": ["%d.%m.%Y", "%H:%M", "$7"],
  "m_strDateFormat": "%d.%m.%Y",
  "m_dtCountdown": {"status": 0, "iso": "2024-06-01T00:00:00"}
}
EOF
}

make_sample() {
    local lang=$1
    case $lang in
    en) sample_json "Dentist appointment" "Stand-up meeting" "Tea is ready" "Mum's birthday" \
        "Submit the report" "Victory Day" "Best regards, Anna" ;;
    ru) sample_json "Приём у стоматолога" "Планёрка" "Чай готов" "День рождения мамы" \
        "Сдать отчёт" "День Победы" "С уважением, Анна" ;;
    uk) sample_json "Прийом у стоматолога" "Нарада" "Чай готовий" "День народження мами" \
        "Здати звіт" "День пам'яті" "З повагою, Анна" ;;
    esac >"$work/sample-$lang.json"
    "$tool" build "$work/sample-$lang.json" -o "$work/sample-$lang.alr" >/dev/null
}

# Fresh settings: the interface language (0 Russian, 1 English, 2 Ukrainian),
# the main window shown, no player and no spoken time, the clock shown; then
# `$@` as SECTION/KEY=VALUE, later values over earlier ones. The program that
# runs is ended first: it writes its settings as it ends.
write_settings() {
    local language=$1
    shift
    stop_program
    rm -rf "$XDG_CONFIG_HOME/Zorvane"
    mkdir -p "$XDG_CONFIG_HOME/Zorvane"
    printf '%s\n' "AppSettings/Language=$language" AppSettings/MainFrameVisible=1 \
        AppSettings/MainPositionX=60 AppSettings/MainPositionY=120 \
        AppSettings/LoadLastDocument=0 AppSettings/CloseToTrayNoteShown=1 \
        SoundSettings/IsMusic=0 SoundSettings/IsSayTime=0 \
        ClockSettings/isClockVisible=1 ClockSettings/ClockPositionX=900 \
        ClockSettings/ClockPositionY=40 "$@" |
        awk '{
            slash = index($0, "/"); equals = index($0, "=")
            section = substr($0, 1, slash - 1); key = substr($0, slash + 1, equals - slash - 1)
            if (!(section in seen)) { seen[section] = 1; sections[++n] = section }
            if (!((section, key) in value)) { keys[section] = keys[section] SUBSEP key }
            value[section, key] = substr($0, equals + 1)
        }
        END {
            for (i = 1; i <= n; ++i) {
                print "[" sections[i] "]"
                count = split(substr(keys[sections[i]], 2), names, SUBSEP)
                for (j = 1; j <= count; ++j) print names[j] "=" value[sections[i], names[j]]
            }
        }' >"$settings"
}

# Starts the program at the moment `at` on `document`; waits for its main window.
start_program() {
    local at=$1 document=$2
    stop_program
    ZORVANE_FIXED_TIME=$at "$program" --home "$zhome" "$document" >>"$work/program.log" 2>&1 &
    running=$!
    wait_until window_named ' - Zorvane$' >/dev/null ||
        fail "the main window did not show: $(cat "$work/program.log")"
    sleep 1
}

# The keys of a main menu command in the interface language: Alt with the
# menu's mnemonic, then the command's, as X key names ("alt+U0432 U043D"),
# read from the program's own texts.
menu_keys() {
    python3 - "$root/res/strings/$1.json" "$2" <<'PY'
import json, sys

def mnemonic(text):
    at = text.replace("&&", "").index("&")
    return "U%04X" % ord(text.replace("&&", "")[at + 1].lower())

strings = json.load(open(sys.argv[1], encoding="utf-8"))
for menu in strings["menus"]["128"]:
    for item in menu["items"]:
        if item.get("id") == int(sys.argv[2]):
            print("alt+" + mnemonic(menu["text"]), mnemonic(item["text"]))
PY
}

frame_window() {
    window_named ' - Zorvane$'
}

# ---------------------------------------------------------------------------
openbox --sm-disable >"$work/openbox.log" 2>&1 &
manager=$!
wait_until sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not start"
# A quiet desktop behind the windows.
"$IM_CONVERT" -size 1280x800 gradient:'#4f7396-#c5d3e0' "$work/desktop.png"
"$IM_DISPLAY" -window root "$work/desktop.png" 2>/dev/null || true

mkdir -p "$images"
rm -f "$images"/*.png

# The guide's example plug-in, built as an author builds it and put where the
# program loads plug-ins from: it shows on the Plugins page.
mkdir -p "$zhome/plugins"
cc -shared -fPIC -fvisibility=hidden -Wall -Wextra -Werror -I"$root/plugins" \
    -o "$zhome/plugins/zrvhello.so" "$docs/examples/zrvhello.c" ||
    fail "the example plug-in docs/examples/zrvhello.c does not build"

for lang in en ru uk; do
    echo "$lang:"
    case $lang in
    ru) language=0 quick="в пятницу в 18:00 позвонить Анне" ;;
    en) language=1 quick="friday 18:00 call Anna" ;;
    uk) language=2 quick="у п'ятницю о 18:00 зателефонувати Анні" ;;
    esac
    make_sample "$lang"
    document=$work/sample-$lang.alr

    # The main window, the clock, the lists and the editors at 10:08:30.
    write_settings "$language"
    start_program "$NOW" "$document"
    frame=$(frame_window)
    shoot "$frame" "main-window-$lang"
    if [ "$lang" = en ]; then
        clock=$(window_named '^AlarmClock$')
        read -r x y w h < <(geometry "$clock")
        shoot_area $((x - 16)) $((y - 10)) $((w + 32)) $((h + 20)) "clock-$lang"
    fi

    lists=$(opened_by keys "$frame" $(menu_keys "$lang" 32790))
    type_into "$lists" "$quick"
    keys "$lists" Return
    shoot "$lists" "lists-$lang"

    # The daily reminder, second in the list.
    keys "$lists" Tab Tab Home Down
    editor=$(opened_by keys "$lists" Return)
    shoot "$editor" "reminder-editor-$lang"
    keys "$editor" Escape

    # The day notes' page, and the first note.
    keys "$lists" ctrl+Tab
    sleep 0.3
    keys "$lists" Down Up
    day=$(opened_by keys "$lists" Return)
    shoot "$day" "day-editor-$lang"
    keys "$day" Escape
    shoot "$lists" "day-notes-$lang"
    keys "$lists" Escape

    # The configuration pages, in their order in the list.
    config=$(opened_by keys "$frame" $(menu_keys "$lang" 32789))
    pages=(general osd clock-format sound quick-paste plugins wallpaper notifiers stickers skins)
    for page in "${pages[@]}"; do
        if [ "$page" != general ]; then
            keys "$config" Down
        fi
        shoot "$config" "config-$page-$lang"
    done
    keys "$config" Escape

    stopwatch=$(opened_by "$program" --action stopwatch)
    shoot "$stopwatch" "stopwatch-$lang"
    keys "$stopwatch" Escape

    symbols=$(opened_by keys "$frame" $(menu_keys "$lang" 32782))
    # A symbol chosen in the list shows in the preview.
    keys "$symbols" Down Down Down
    shoot "$symbols" "symbols-$lang"
    keys "$symbols" Escape

    # The first reminder showing at 16:30, with its taskbar popup; then the
    # dialog that turns it off.
    write_settings "$language" AppSettings/MainFrameVisible=0 TextSettings/TextPositionX=120 \
        TextSettings/TextPositionY=260
    start_program "$ALARM_NOW" "$document"
    wait_until window_named '^AlarmText$' >/dev/null || fail "the alarm did not show"
    # Without a tray the main window stays up; the picture is of the alarm.
    xdotool windowminimize --sync "$(frame_window)" 2>/dev/null || true
    sleep 1.5
    shoot_area 0 0 1280 800 "alarm-$lang"
    turnoff=$(opened_by keys "$(window_named '^AlarmText$')" ctrl+shift+minus)
    shoot "$turnoff" "turn-off-$lang"
done

# The shipped skins on the main window.
for skin in Graphite Meadow; do
    write_settings 1 "AppSettings/SkinPath=$zhome/Skins/$skin.xml"
    start_program "$NOW" "$work/sample-en.alr"
    shoot "$(frame_window)" "skin-$(echo "$skin" | tr 'A-Z' 'a-z')-en"
done
stop_program

cp "$work/sample-en.alr" "$docs/sample.alr"
echo "docs/sample.alr"
