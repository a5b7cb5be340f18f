#!/usr/bin/env bash
# Packing an album of 16 songs against tar -cf of the same files, for MP3 and WAV songs of 30 s
# made by FFmpeg; each packed three times, the best time kept, both writing to the same folder.
# The album is synced before it is published, so tar's archive is timed synced too (and bare).
# Argument: song count (16). Prints each time and the ratio album / synced tar.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-16}
source bench/build.sh
bench_build album_pack_bench Kalpo Melbrix
bench_workspace
best() {  # best of three wall times of a command, in seconds
    local best=""
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        best=$(awk -v b="$best" -v t="$(awk -v s="$start" -v e="$end" 'BEGIN{print e-s}')" \
            'BEGIN{print (b == "" || t < b) ? t : b}')
    done
    echo "$best"
}
for type in mp3 wav; do
    mkdir -p "$work/$type"
    for i in $(seq 1 "$count"); do
        ffmpeg -loglevel error -f lavfi -i "sine=frequency=$((200 + i * 20)):duration=30" -ac 2 \
            "$work/$type/song$i.$type"
    done
    songs=("$work/$type"/*."$type")
    bytes=$(du -cb "${songs[@]}" | tail -1 | cut -f1)
    ours=$(best "$build/bench/album_pack_bench" "$work/album-$type" "${songs[@]}")
    names=("${songs[@]##*/}")
    bare=$(best tar -C "$work/$type" -cf "$work/songs-$type.tar" "${names[@]}")
    synced=$(best bash -c 'tar -C "$1" -cf "$2" "${@:3}" && sync "$2"' bash "$work/$type" \
        "$work/songs-$type.tar" "${names[@]}")
    awk -v t="$type" -v n="$count" -v b="$bytes" -v o="$ours" -v p="$synced" -v q="$bare" 'BEGIN {
        printf "%s: %d songs, %.1f MB\n", t, n, b / 1e6
        printf "  album            : %.3f s\n  tar, synced      : %.3f s\n", o, p
        printf "  tar, not synced  : %.3f s\n  ratio album / synced tar: %.2f\n", q, o / p
    }'
done
