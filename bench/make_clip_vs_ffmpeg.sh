#!/usr/bin/env bash
# Headless clip making against an FFmpeg command line doing the same work on the same video:
# sound to 48 kbit/s MP3 at 11025 Hz, pictures at 8 a second to 96 x 64 16-bit pixels.
# Prints each side's best wall time of three runs, the ratio, our speed against real time and
# the clip's sha256; fails when our runs do not make the same clip byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source bench/build.sh
bench_build QAJTools Tools2

bench_workspace
video="$work/bench.mpg"
ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc2=size=640x480:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=440:duration=$seconds" \
    -c:v mpeg1video -b:v 2500k -c:a mp2 -ar 44100 -b:a 192k "$video"

# With $made set, every run's file of that name must hold the same bytes as the first run's.
best_of_three() {
    local best="" first=""
    for _ in 1 2 3; do
        local start end
        [ -z "${made:-}" ] || rm -f "$made"
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        best=$(echo "$start $end ${best:-1e9}" | awk '{t = $2 - $1; print (t < $3 ? t : $3)}')
        if [ -n "${made:-}" ]; then
            local sum
            sum=$(sha256sum "$made" | cut -d' ' -f1)
            if [ -n "$first" ] && [ "$sum" != "$first" ]; then
                echo "runs made different clips: $first then $sum" >&2
                return 1
            fi
            first=$sum
        fi
    done
    echo "$best"
}

ours=$(made="$work/bench.QAJ" QAJ_WORKDIR="$work" TMPDIR="$work" best_of_three \
    "$build/app/QAJTools" --make-clip "$video" -o "$work/bench.QAJ")
peer=$(best_of_three ffmpeg -hide_banner -loglevel error -nostdin -y -i "$video" \
    -map 0:a -ac 2 -ar 11025 -c:a libmp3lame -b:a 48k "$work/peer.mp3" \
    -map 0:v -vf fps=8,scale=126:94,crop=96:64:15:15 -pix_fmt rgb565be -f rawvideo "$work/peer.raw")

awk -v ours="$ours" -v peer="$peer" -v len="$seconds" -v sum="$(sha256sum "$work/bench.QAJ")" 'BEGIN {
    printf "video: %d s, 640x480, MPEG-1\n", len
    printf "QAJTools --make-clip : %6.2f s (%5.1f x real time)\n", ours, len / ours
    printf "ffmpeg pipeline      : %6.2f s (%5.1f x real time)\n", peer, len / peer
    printf "ratio ours / ffmpeg  : %6.2f\n", ours / peer
    printf "clip sha256          : %s\n", substr(sum, 1, 64)
}'
