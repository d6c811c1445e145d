#!/usr/bin/env bash
# Installs what the project needs, builds it and runs every check: the test suite in the
# release build and again under AddressSanitizer and UndefinedBehaviorSanitizer, the core's
# tests and the page's in the WebAssembly build, the fuzz targets for 30 s each, and a look
# for anything the tests left behind.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
# What the tests leave behind is looked for from here on.
since=$(mktemp)
trap 'rm -f "$since"' EXIT

for preset in release asan web; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset" -j "$jobs"
done
scripts/fuzz.sh 30
scripts/check-leftovers.sh "$since"
