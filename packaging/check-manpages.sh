#!/bin/sh
# Checks that the manual pages format without warnings, carry a NAME section
# that the manual's index can read, and describe every option of
# `zorvane --help` and every command of `zorvane-tool --help`.
# Usage: check-manpages.sh MAN_DIR ZORVANE ZORVANE_TOOL MAN LEXGROG
set -eu
dir=$1
zorvane=$2
tool=$3
man=$4
lexgrog=$5
status=0

fail() {
    echo "FAIL: $*" >&2
    status=1
}

# The page as a reader sees it, without overstriking.
render() {
    LC_ALL=C.UTF-8 MANWIDTH=100 "$man" -l "$1" 2>/dev/null | sed 's/.\x08//g'
}

for page in "$dir/zorvane.1" "$dir/zorvane-tool.1"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=100 "$man" --warnings=all -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    "$lexgrog" "$page" >/dev/null || fail "$page: lexgrog cannot read its NAME section"
done

# Every long option of the program's help, as the page shows it.
page=$(render "$dir/zorvane.1")
options=$(QT_QPA_PLATFORM=offscreen "$zorvane" --help |
    sed -n 's/^ *\(-[a-zA-Z?], \)\{0,1\}\(--[a-z][a-z-]*\).*/\2/p')
[ -n "$options" ] || fail "no options found in zorvane --help"
for option in $options; do
    printf '%s\n' "$page" | grep -q -- "^ *$option\b\|, $option\b" ||
        fail "zorvane.1 does not describe $option"
done
# The names of --action.
actions=$(QT_QPA_PLATFORM=offscreen "$zorvane" --help | tr -s ' \n' ' ' |
    sed -n 's/.*carry out NAME, one of: \([a-z0-9, -]*\)\..*/\1/p' | tr -d ',')
[ -n "$actions" ] || fail "no action names found in zorvane --help"
for action in $actions; do
    # As a term of its own, alone or in a list of terms.
    printf '%s\n' "$page" | grep -q -- "^ *\([a-z0-9-]*, \)*$action\b" || fail "zorvane.1 does not describe --action $action"
done

# Every command of the tool's help: the indented lines under "Commands:".
page=$(render "$dir/zorvane-tool.1")
commands=$("$tool" --help | sed -n 's/^  \([a-z-][a-z-]*\( [a-z]\{1,\}\)\{0,1\}\) .*/\1/p; s/^  \(--help\)$/\1/p')
[ -n "$commands" ] || fail "no commands found in zorvane-tool --help"
printf '%s\n' "$commands" | while IFS= read -r command; do
    printf '%s\n' "$page" | grep -q -- "^ *$command\b" || {
        echo "FAIL: zorvane-tool.1 does not describe $command" >&2
        exit 1
    }
done || status=1

exit $status
