#!/usr/bin/env bash
# 16 x 30 s FLAC to each newer target: the engine server XevoSvr fed jobs directly, two servers
# at a time, against FFmpeg's command line two at a time with the same encoder settings. Best of
# three of each; prints wall seconds and ours/FFmpeg's ratio per target.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-16}
seconds=${2:-30}
source bench/build.sh
bench_build XevoSvr
server="$build/app/Dav2idi/XevoSvr"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in"
for i in $(seq -w 1 "$files"); do
    ffmpeg -hide_banner -loglevel error -nostdin -y \
        -f lavfi -i "sine=frequency=$((200 + 10#$i * 40)):duration=$seconds" \
        -f lavfi -i "anoisesrc=color=pink:amplitude=0.2:duration=$seconds" \
        -filter_complex "[0][1]amerge=inputs=2" -ar 44100 -c:a flac "$work/in/song$i.flac"
done

# One server's jobs as its library sends them: the argument count, then each argument, NUL-ended.
jobs_for() {  # type extension half
    local type=$1 ext=$2 half=$3 i=0
    for f in "$work/in"/*.flac; do
        ((i++ % 2 == half)) || continue
        # Rate, channels, bits and bit rate 0: as the source; a blank: the default quality.
        printf '%s\0' 8 "$f" "$work/out/$(basename "$f" .flac).$ext" "$type" 0 0 0 0 " "
    done
}

# Every song must have its target, or the times say nothing.
check_outputs() {
    [[ $(ls "$work/out" | wc -l) -eq $files ]] || { echo "a conversion failed" >&2; exit 1; }
}

ours() {  # type extension
    rm -rf "$work/out" && mkdir -p "$work/out"
    jobs_for "$1" "$2" 0 | "$server" >/dev/null &
    local first=$!
    jobs_for "$1" "$2" 1 | "$server" >/dev/null
    wait "$first"
    check_outputs
}

theirs() {  # extension ffmpeg-options...
    rm -rf "$work/out" && mkdir -p "$work/out"
    local ext=$1
    shift
    printf '%s\0' "$work/in"/*.flac | xargs -0 -P 2 -I{} sh -c \
        'in=$1; shift; ffmpeg -hide_banner -loglevel error -nostdin -y -i "$in" -map 0:a "$@" \
            "$0/out/$(basename "$in" .flac).'"$ext"'"' "$work" {} "$@"
    check_outputs
}

best_of_three() {
    local best="" t
    for _ in 1 2 3; do
        t=$({ TIMEFORMAT=%R; time "$@" >/dev/null; } 2>&1)
        if [[ -z "$best" ]] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$t; fi
    done
    echo "$best"
}

printf '%-8s %8s %8s %6s\n' target ours ffmpeg ratio
run() {  # name type extension ffmpeg-options...
    local name=$1 type=$2 ext=$3
    shift 3
    local a b
    a=$(best_of_three ours "$type" "$ext")
    b=$(best_of_three theirs "$ext" "$@")
    printf '%-8s %8.2f %8.2f %6.2f\n' "$name" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN{print a/b}')"
}
run flac 7 flac -c:a flac -compression_level 5
run alac 8 m4a -c:a alac -f ipod -movflags +faststart
run opus 9 opus -c:a libopus -b:a 128k
run vorbis 10 ogg -c:a libvorbis -q:a 5
run aac 11 m4a -c:a aac -b:a 192k -f ipod -movflags +faststart
