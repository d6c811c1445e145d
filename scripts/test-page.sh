#!/usr/bin/env bash
# Runs the page's tests: node's own test runner drives Debian's Chromium and Firefox ESR
# through puppeteer-core (pinned with axe-core by the lock file in tests/web, their checksums
# checked by npm), and WebKitGTK through its WebDriver, against the built site, and compares
# its sounds with the desktop program's.
#   test-page.sh SITE_FOLDER DESKTOP_BINARY WORK_FOLDER
set -euo pipefail
site=$(cd "$1" && pwd)
binary=$(realpath -m "$2")
work=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -x "$binary" ]; then
    echo "test-page: the desktop program $binary is not built; the page's sounds are compared with it" >&2
    exit 1
fi
mkdir -p "$work"
cp "$source_dir"/tests/web/package.json "$source_dir"/tests/web/package-lock.json "$source_dir"/tests/web/*.mjs "$work/"
if ! cmp -s "$source_dir/tests/web/package-lock.json" "$work/node_modules/.installed-lock.json"; then
    (cd "$work" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
    cp "$source_dir/tests/web/package-lock.json" "$work/node_modules/.installed-lock.json"
fi
cd "$work"
# Each test has a time limit where node's runner knows one (node 20), so none can hang.
limit=()
if node --help | grep -q -- --test-timeout; then
    limit=(--test-timeout=90000)
fi
export STEMNING_SITE="$site" STEMNING_SOURCE="$source_dir" STEMNING_BINARY="$binary" STEMNING_EXAMPLES="$source_dir/data/eksempler"
run() { node --no-experimental-fetch --test "${limit[@]}" --test-reporter=spec "$@"; }
# The files run side by side, but two run alone afterwards, so that the other browsers do not
# take their processor: the lessons' (its recordings come from a browser's fake microphone,
# which drops samples when the processor is busy) and the live tone's, which measures how fast
# the tone answers.
run page.test.mjs screens.test.mjs reader.test.mjs live_worklet.test.mjs updates.test.mjs served.test.mjs engines.test.mjs \
    note_over_time.test.mjs harmonics.test.mjs languages.test.mjs
run lessons.test.mjs
run live_tone.test.mjs
