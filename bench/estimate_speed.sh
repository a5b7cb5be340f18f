#!/usr/bin/env bash
# The speeds the Confirm information dialog's time estimate divides by: for each target, the
# megabytes of output our engine writes per second of conversion with one worker, over noise-
# like 44.1 kHz stereo songs at each target's default format. Arguments: song count, seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-4}
seconds=${2:-30}
source bench/build.sh
bench_build Sonoxa Xevolib XevoSvr
bench_workspace
mkdir -p "$work/in"
for i in $(seq 1 "$files"); do
    ffmpeg -hide_banner -loglevel error -nostdin -y \
        -f lavfi -i "anoisesrc=color=pink:amplitude=0.3:duration=$seconds" \
        -f lavfi -i "sine=frequency=$((300 + i * 50)):duration=$seconds" \
        -filter_complex "[0][1]amerge=inputs=2" -ar 44100 -c:a pcm_s16le "$work/in/song$i.wav"
done
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
printf "%-6s %10s %10s %12s\n" target "output MB" "seconds" "MB/second"
for target in wav mp3 ra wma dac flac alac opus vorbis aac; do
    out="$work/out-$target"
    mkdir -p "$out"
    start=$(date +%s.%N)
    "$build/app/Dav2idi/Sonoxa" --convert "$target" --jobs 1 --out "$out" "$work/in" >/dev/null 2>&1
    end=$(date +%s.%N)
    bytes=$(du -sb "$out" | cut -f1)
    awk -v t="$target" -v b="$bytes" -v s="$start" -v e="$end" \
        'BEGIN { printf "%-6s %10.2f %10.2f %12.3f\n", t, b / 1048576, e - s, b / 1048576 / (e - s) }'
done
