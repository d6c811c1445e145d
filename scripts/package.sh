#!/usr/bin/env bash
# Builds the Debian package build/package/stemning_<version>_amd64.deb, with the page in it
# (installing what that needs first). The files in it carry the time of the last commit, or SOURCE_DATE_EPOCH when
# that is set, so that the same source gives the same package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
fi
export SOURCE_DATE_EPOCH
cmake --preset package -DSTEMNING_WITH_PAGE=ON >/dev/null
cmake --build --preset package
(cd build/package && cpack)
ls build/package/*.deb
