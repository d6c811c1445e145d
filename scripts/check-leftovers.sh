#!/usr/bin/env bash
# Fails when the tests left a sound server, recorder or X server of theirs running, or a
# temporary folder of theirs behind.
set -euo pipefail
left=$(pgrep -af 'stemning-test-|Xvfb -displayfd' || true)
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
