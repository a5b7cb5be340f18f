#!/usr/bin/env bash
# A batch of WAV (or FLAC) files to 128 kbit/s MP3: Sonoxa --convert with as many workers as
# cores against FFmpeg's command line, at its default MP3 quality as ours, converting the same
# files two at a time. Arguments: file count, seconds per file, wav or flac. Also runs Sonoxa with
# one worker, whose time spread over the cores is the machine's limit for the batch.
# Prints wall and CPU seconds of each side's best of three runs and the ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-16}
seconds=${2:-30}
kind=${3:-wav}
case "$kind" in
    wav) codec=pcm_s16le ;;
    flac) codec=flac ;;
    *) echo "sources are wav or flac, not $kind" >&2; exit 2 ;;
esac
source bench/build.sh
bench_build Sonoxa Xevolib XevoSvr

bench_workspace
mkdir -p "$work/in" "$work/ours" "$work/one" "$work/peer"
bench_songs "$work/in" "$files" "$seconds" "$codec" "$kind"
cores=$(nproc)
jobs=$((cores < 5 ? cores : 5))
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

# Wall, user and system seconds of a command and its children: the run of three with the least
# wall time, each begun with the output folder (the first argument) emptied.
measure() {
    local TIMEFORMAT='%R %U %S' best="" run out=$1
    shift
    for _ in 1 2 3; do
        rm -rf "${out:?}"/*
        run=$({ time "$@" >/dev/null 2>&1; } 2>&1)
        if [[ -z "$best" ]] || awk -v a="$run" -v b="$best" 'BEGIN{exit !(a+0 < b+0)}'; then
            best=$run
        fi
    done
    echo "$best"
}

# Resident memory while the batch runs: the converter's own, first and last seen, and the
# largest engine server (one per running job).
sample_memory() {
    local first="" last=0 server=0 rss
    while sleep 0.1; do
        rss=$(ps -C Sonoxa -o rss= | head -1 | tr -d ' ') || true
        [[ -n "$rss" ]] || { [[ -n "$first" ]] && break; continue; }
        first=${first:-$rss}
        last=$rss
        for rss in $(ps -C XevoSvr -o rss= || true); do
            ((rss > server)) && server=$rss
        done
    done
    echo "$first $last $server"
}

# Index 4 of the MP3 formats: 44100 Hz, 128 kbit/s, stereo.
sample_memory >"$work/memory" &
sampler=$!
ours=$(measure "$work/ours" "$build/app/Dav2idi/Sonoxa" --convert mp3 --format-index 4 --jobs "$jobs" \
    --out "$work/ours" "$work/in")
wait "$sampler"
memory=$(cat "$work/memory")
one=$(measure "$work/one" "$build/app/Dav2idi/Sonoxa" --convert mp3 --format-index 4 --jobs 1 \
    --out "$work/one" "$work/in")
peer=$(cd "$work/in" && measure "$work/peer" bash -c "ls *.$kind | xargs -P2 -I{} ffmpeg -hide_banner \
    -loglevel error -nostdin -y -i {} -c:a libmp3lame -b:a 128k ../peer/{}.mp3")

converted=$(find "$work/ours" -name '*.mp3' | wc -l)
[[ $converted -eq $files ]] || { echo "only $converted of $files converted" >&2; exit 1; }

awk -v memory="$memory" -v ours="$ours" -v one="$one" -v peer="$peer" -v files="$files" -v len="$seconds" \
    -v cores="$cores" -v jobs="$jobs" -v kind="$kind" 'BEGIN {
    split(ours, o, " "); split(one, s, " "); split(peer, p, " "); split(memory, m, " ")
    printf "batch: %d %s files of %d s, 44.1 kHz stereo, to MP3 128 kbit/s; %d cores\n",
           files, toupper(kind), len, cores
    printf "Sonoxa --jobs %d        : %6.2f s wall, %6.2f s CPU\n", jobs, o[1], o[2] + o[3]
    printf "Sonoxa --jobs 1        : %6.2f s wall, %6.2f s CPU\n", s[1], s[2] + s[3]
    printf "ffmpeg, xargs -P2      : %6.2f s wall, %6.2f s CPU\n", p[1], p[2] + p[3]
    printf "ratio Sonoxa / ffmpeg  : %6.2f\n", o[1] / p[1]
    printf "ratio Sonoxa / limit   : %6.2f (limit: one worker spread over %d cores, %.2f s)\n",
           o[1] / (s[1] / cores), cores, s[1] / cores
    printf "memory: Sonoxa %.1f MB at start, %.1f MB at the end; engine server at most %.1f MB\n",
           m[1] / 1024, m[2] / 1024, m[3] / 1024
}'
