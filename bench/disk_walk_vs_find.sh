#!/usr/bin/env bash
# The disk search's walk against find over the same built tree of songs (empty .mp3 files in
# 1000 folders, two levels deep), each run twice with the second timed, so both read a warm
# cache. Argument: file count (100 000). Prints files per second of each and the ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-100000}
source bench/build.sh
bench_build disk_walk_bench
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
per=$(((files + 999) / 1000))
for d in $(seq 0 999); do
    folder="$tree/$((d / 100))/$d"
    mkdir -p "$folder"
    (cd "$folder" && for f in $(seq 1 "$per"); do : > "song$f.mp3"; done)
done
"$build/bench/disk_walk_bench" "$tree" >/dev/null
ours=$("$build/bench/disk_walk_bench" "$tree")
find "$tree" -xdev -type f -printf '%s\n' >/dev/null
start=$(date +%s.%N)
found=$(find "$tree" -xdev -type f -printf '%s\n' | wc -l)
end=$(date +%s.%N)
awk -v ours="$ours" -v found="$found" -v s="$start" -v e="$end" 'BEGIN {
    split(ours, o, " ")
    peer = e - s
    printf "tree: %d files\n", found
    printf "disk walk : %8d files in %6.3f s, %10.0f files/s\n", o[1], o[2], o[1] / o[2]
    printf "find      : %8d files in %6.3f s, %10.0f files/s\n", found, peer, found / peer
    printf "ratio walk / find (time): %.2f\n", o[2] / peer
}'
