#!/usr/bin/env bash
# Fails when the tests left a process of theirs running (a sound server, recorder, X server,
# compositor, bus or the program itself: anything started inside one of their temporary
# folders), or a temporary folder of theirs behind.
set -euo pipefail
left=$(pgrep -af 'stemning-test-|Xvfb -displayfd' || true)
for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$$" ] && continue
    if { tr "\0" "\n" <"$environ"; } 2>/dev/null | grep -q '^XDG_RUNTIME_DIR=.*stemning-test-'; then
        left+=$'\n'"$(ps -o pid=,args= -p "$pid" || true)"
    fi
done
left=$(sed '/^[[:space:]]*$/d' <<<"$left")
if [ -n "$left" ]; then
    echo "processes the tests left running:"
    echo "$left"
    exit 1
fi
folders=$(find "${TMPDIR:-/tmp}" -maxdepth 1 -name 'stemning-test-*' 2>/dev/null || true)
if [ -n "$folders" ]; then
    echo "temporary folders the tests left behind:"
    echo "$folders"
    exit 1
fi
echo "the tests left no process and no temporary folder behind"
