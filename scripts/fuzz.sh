#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for the given number of seconds (default 30),
# starting from the committed corpus. A crash fails the run and prints its input.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

failed=0
for target in parse_vibrato_offset wave_reader render_samples setup_reader; do
    work=$(mktemp -d "${TMPDIR:-/tmp}/stemning-fuzz-XXXXXX")
    mkdir "$work/corpus"
    echo "fuzz_$target: ${seconds} s"
    if ! "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=120 \
            -artifact_prefix="$work/" -print_final_stats=1 \
            "$work/corpus" "fuzz/corpus/$target" >"$work/log" 2>&1; then
        failed=1
        tail -n 60 "$work/log"
        for input in "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-*; do
            [ -e "$input" ] || continue
            echo "fuzz_$target failed on $(basename "$input") (base64):"
            base64 -w 0 "$input"
            echo
        done
    else
        grep -E '^stat::number_of_executed_units' "$work/log" || true
    fi
    rm -rf "$work"
done
exit "$failed"
