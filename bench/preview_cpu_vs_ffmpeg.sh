#!/usr/bin/env bash
# CPU the preview spends (Sonoxa --play, off the sound card at real-time pace) against FFmpeg
# decoding the same file to nowhere, for MP3, WAV and AAC songs made by FFmpeg, each at a short
# and a long length. Arguments: the two lengths in seconds (10 60). The least CPU of three runs
# of each; from the two lengths, what a start costs and what each second of sound costs, and the
# ratio preview / ffmpeg for each whole song.
set -euo pipefail
cd "$(dirname "$0")/.."
short=${1:-10}
long=${2:-60}
source bench/build.sh
bench_build Sonoxa
bench_workspace
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QAJ_AUDIO=null
cp -r "$build/app/Dav2idi" "$work/app"
cpu() {  # user + system seconds of a command and its children
    local TIMEFORMAT="%U %S"
    { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{print $1 + $2}'
}
least_cpu() {  # the least of three runs
    local best="" c
    for _ in 1 2 3; do
        c=$(cpu "$@")
        if [[ -z "$best" ]] || awk -v a="$c" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$c; fi
    done
    echo "$best"
}
for type in mp3 wav m4a; do
    line="$type"
    for seconds in "$short" "$long"; do
        song="$work/song$seconds.$type"
        ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=$seconds" -ac 2 -ar 44100 \
            "$song"
        line+=" $(least_cpu "$work/app/Sonoxa" --play "$song")"
        line+=" $(least_cpu ffmpeg -loglevel error -i "$song" -f null -)"
    done
    echo "$line"
done | awk -v s="$short" -v l="$long" '{
    # fields: type, ours and ffmpeg at the short length, ours and ffmpeg at the long one
    oursSecond = ($4 - $2) / (l - s); peerSecond = ($5 - $3) / (l - s)
    perSecond = "-"
    if (peerSecond > 0) perSecond = sprintf("%.2f", oursSecond / peerSecond)
    printf "%s: start %.3f s, ffmpeg %.3f s; per second of sound %.2f ms, ffmpeg %.2f ms",
        $1, $2 - s * oursSecond, $3 - s * peerSecond, oursSecond * 1000, peerSecond * 1000
    printf " (ratio %s); whole song of %d s: ratio %.2f, of %d s: ratio %.2f\n",
        perSecond, s, $2 / $3, l, $4 / $5
}'
