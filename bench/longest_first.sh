#!/usr/bin/env bash
# A batch whose longest song comes last: 15 x 10 s and one 120 s WAV to MP3, two workers,
# against FFmpeg's command line two at a time in the same order, and half our one-worker time
# (the machine's limit). Best of three; prints wall seconds and the ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/build.sh
bench_converter
bench_workspace
mkdir -p "$work/in"
for i in $(seq -w 1 15); do
    ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi \
        -i "anoisesrc=color=pink:amplitude=0.2:duration=10:seed=$((10#$i))" -ac 2 -ar 44100 \
        "$work/in/a$i.wav"
done
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi \
    -i "anoisesrc=color=pink:amplitude=0.2:duration=120" -ac 2 -ar 44100 "$work/in/z-long.wav"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

ours() {  # workers
    rm -rf "$work/out" && mkdir -p "$work/out"
    "$converter" --convert mp3 --jobs "$1" --quiet --out "$work/out" "$work/in"
}

# xargs passes the arguments as a vector, no shell; files in name order, the long one last.
theirs() {
    rm -rf "$work/out" && mkdir -p "$work/out"
    (cd "$work/in" && printf '%s\0' *.wav | xargs -0 -P 2 -I{} ffmpeg -hide_banner \
        -loglevel error -nostdin -y -i {} -c:a libmp3lame -b:a 128k "../out/{}.mp3")
}

two=$(bench_best_of_three ours 2)
one=$(bench_best_of_three ours 1)
peer=$(bench_best_of_three theirs)
awk -v t="$two" -v o="$one" -v p="$peer" 'BEGIN{
    printf "Sonoxa --jobs 2: %.2f s, --jobs 1: %.2f s, ffmpeg -P2: %.2f s\n", t, o, p
    printf "ratio Sonoxa / ffmpeg: %.2f, Sonoxa / half its one-worker time: %.2f\n", t/p, 2*t/o}'
