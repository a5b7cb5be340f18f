#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for the given seconds on its seed corpus, two at a
# time (each libFuzzer run keeps one core busy). New inputs go to a scratch folder, so the
# committed corpora stay small. Each run writes its own log, printed in target order once all
# have ended; the script fails, naming them, when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
at_once=2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run_target() {
    local target=$1 name=$2 status=0
    "$target" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$scratch/$name-" \
        "$scratch/$name" "fuzz/corpus/$name" >"$scratch/$name.log" 2>&1 || status=$?
    echo "$status" >"$scratch/$name.status"
}

names=()
for target in build/fuzz/fuzz/*_fuzzer; do
    name=$(basename "$target" _fuzzer)
    names+=("$name")
    mkdir -p "$scratch/$name"
    while (($(jobs -rp | wc -l) >= at_once)); do
        wait -n || true
    done
    run_target "$target" "$name" &
done
wait

failed=()
for name in "${names[@]}"; do
    echo "-- $name"
    grep -E '^(Done|==|SUMMARY|ERROR)' "$scratch/$name.log" || true
    if (($(cat "$scratch/$name.status") != 0)); then
        failed+=("$name")
        # The input that failed, for a seed of the corpus once it is mended.
        for input in "$scratch/$name"-{crash,timeout,oom,leak}-*; do
            [[ -e "$input" ]] && { echo "input $(basename "$input"), base64:"; base64 "$input"; }
        done
    fi
done
if ((${#failed[@]})); then
    echo "fuzz targets that failed: ${failed[*]}" >&2
    exit 1
fi
