#!/usr/bin/env bash
# Builds the program (installing what it needs first) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/app/stemning
