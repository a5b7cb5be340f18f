#!/usr/bin/env bash
# What ReplayGain costs a batch: 16 x 30 s WAV to MP3 and to FLAC with two workers, plain and
# with --replaygain album (the server measures what each target holds; the tags are written
# after the batch), against a user's other way: the same plain batch, then FFmpeg's ebur128
# filter over every target two at a time. Best of three of each; prints wall seconds, the
# share measuring adds to our batch, and our added time over FFmpeg's measuring pass.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-16}
seconds=${2:-30}
source bench/build.sh
bench_converter

bench_workspace
bench_songs "$work/in" "$files" "$seconds" pcm_s16le wav
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

batch() {  # target [option...]
    rm -rf "$work/out" && mkdir -p "$work/out"
    "$converter" --convert "$@" --jobs 2 --quiet --out "$work/out" "$work/in"
    [[ $(ls "$work/out" | wc -l) -eq $files ]] || { echo "a conversion failed" >&2; exit 1; }
}

# Each target measured by its own ffmpeg, two at a time; xargs passes a vector, no shell.
ffmpeg_measure() {
    (cd "$work/out" && printf '%s\0' * | xargs -0 -P 2 -I{} ffmpeg -hide_banner -nostats \
        -loglevel info -nostdin -i {} -af ebur128=peak=true -f null - 2>/dev/null)
}

printf '%-6s %8s %8s %8s %8s %8s\n' target plain measured added ffmpeg ours/ff
for target in mp3 flac; do
    plain=$(bench_best_of_three batch "$target")
    measured=$(bench_best_of_three batch "$target" --replaygain album)
    batch "$target"
    theirs=$(bench_best_of_three ffmpeg_measure)
    awk -v t="$target" -v p="$plain" -v m="$measured" -v f="$theirs" 'BEGIN{
        printf "%-6s %8.2f %8.2f %7.1f%% %8.2f %8.2f\n", t, p, m, 100*(m-p)/p, f, (m-p)/f}'
done
