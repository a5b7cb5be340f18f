#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for the given seconds on its seed corpus.
# New inputs go to a scratch folder, so the committed corpora stay small.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in build/fuzz/fuzz/*_fuzzer; do
    name=$(basename "$target" _fuzzer)
    mkdir -p "$scratch/$name"
    echo "-- $name"
    "$target" -max_total_time="$seconds" -print_final_stats=0 "$scratch/$name" "fuzz/corpus/$name" 2>&1 |
        grep -E '^(Done|==|SUMMARY|ERROR)' || true
    test "${PIPESTATUS[0]}" -eq 0
done
