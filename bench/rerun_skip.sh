#!/usr/bin/env bash
# A batch run again with --existing skip once every song is converted: the re-run's time as a
# share of the first run's, the check that each target is whole (a demux pass) included.
# Arguments: song count (24), seconds per song (60), target (mp3). Songs are FFmpeg's tones;
# each run is the best of three. The re-run opens no song (they are listed unopened, and a
# target written after its song last changed is kept without opening it); what is left is the
# start, the check of each target (one demux pass) and the end.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-24}
seconds=${2:-60}
target=${3:-mp3}
source bench/build.sh
bench_build Sonoxa
bench_workspace
mkdir -p "$work/in" "$work/home"
for i in $(seq 1 "$count"); do
    ffmpeg -loglevel error -f lavfi -i "sine=frequency=$((200 + i * 10)):duration=$seconds" \
        -ac 2 "$work/in/song$i.wav"
done
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
sonoxa=("$build/app/Dav2idi/Sonoxa" --convert "$target" --quiet --out "$work/out")
first=$(bench_best_of_three bash -c 'rm -rf "$1" && "${@:2}"' _ "$work/out" "${sonoxa[@]}" "$work/in")
again=$(bench_best_of_three "${sonoxa[@]}" --existing skip --report "$work/report.json" "$work/in")
skipped=$(grep -c '"outcome": "skipped"' "$work/report.json")
awk -v n="$count" -v s="$seconds" -v t="$target" -v f="$first" -v a="$again" -v k="$skipped" 'BEGIN {
    printf "%d songs of %d s to %s\n", n, s, t
    printf "  first run           : %.3f s\n  re-run, all skipped : %.3f s (%d skipped)\n", f, a, k
    printf "  ratio re-run / first: %.3f\n", a / f
}'
