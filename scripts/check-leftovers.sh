#!/usr/bin/env bash
# Fails when the tests left a process of theirs running (a sound server, recorder, X server,
# compositor, bus or the program itself: anything started inside one of their temporary
# folders), or a temporary folder of theirs behind.
#   check-leftovers.sh [SINCE]
# With SINCE, a file made before the tests began, only what was started or made after it
# counts, so that an earlier run cut short on the same machine does not fail this one.
set -euo pipefail
since=${1:-}
since_epoch=0
if [ -n "$since" ]; then
    since_epoch=$(stat -c %Y "$since")
fi
now=$(date +%s)

started_since() {
    local age
    age=$(ps -o etimes= -p "$1" 2>/dev/null | tr -d ' ') || return 1
    [ -n "$age" ] && [ $((now - age)) -ge "$since_epoch" ]
}

left=""
for pid in $(pgrep -f 'stemning-test-|Xvfb -displayfd' || true); do
    [ "$pid" = "$$" ] && continue
    if started_since "$pid"; then
        left+=$'\n'"$(ps -o pid=,args= -p "$pid" || true)"
    fi
done
for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$$" ] && continue
    if { tr "\0" "\n" <"$environ"; } 2>/dev/null | grep -q '^XDG_RUNTIME_DIR=.*stemning-test-' &&
        started_since "$pid"; then
        left+=$'\n'"$(ps -o pid=,args= -p "$pid" || true)"
    fi
done
left=$(sed '/^[[:space:]]*$/d' <<<"$left" | sort -u)
if [ -n "$left" ]; then
    echo "processes the tests left running:"
    echo "$left"
    exit 1
fi
newer=()
if [ -n "$since" ]; then
    newer=(-newer "$since")
fi
folders=$(find "${TMPDIR:-/tmp}" -maxdepth 1 -name 'stemning-test-*' "${newer[@]}" 2>/dev/null || true)
if [ -n "$folders" ]; then
    echo "temporary folders the tests left behind:"
    echo "$folders"
    exit 1
fi
echo "the tests left no process and no temporary folder behind"
