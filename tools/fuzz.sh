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
    status=0
    "$target" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$scratch/" \
        "$scratch/$name" "fuzz/corpus/$name" >"$scratch/$name.log" 2>&1 || status=$?
    grep -E '^(Done|==|SUMMARY|ERROR)' "$scratch/$name.log" || true
    if ((status != 0)); then
        # The input that failed, for a seed of the corpus once it is mended.
        for input in "$scratch"/crash-* "$scratch"/timeout-* "$scratch"/oom-* "$scratch"/leak-*; do
            [[ -e "$input" ]] && { echo "input $(basename "$input"), base64:"; base64 "$input"; }
        done
        exit 1
    fi
done
