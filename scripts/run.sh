#!/usr/bin/env bash
# Builds the program (installing only what building and running it need) and starts it. The
# build is the test-free one in build/package, so no test tool has to be installed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset package -DSTEMNING_WITH_PAGE=OFF >/dev/null
cmake --build --preset package
exec build/package/app/stemning "$@"
