# Sourced by the benchmark scripts: $build is the release build, built for the targets given
# unless BENCH_BUILD names a build that is already there.
bench_build() {
    build=${BENCH_BUILD:-build/release}
    if [[ -z "${BENCH_BUILD:-}" ]]; then
        cmake --preset release >/dev/null
        cmake --build --preset release -j"$(nproc)" --target "$@" >/dev/null
    fi
}

# $converter: the release build's converter, built with its engine.
bench_converter() {
    bench_build Sonoxa Xevolib XevoSvr
    converter="$build/app/Dav2idi/Sonoxa"
}

# $work: a scratch folder for the run, removed when the script ends.
bench_workspace() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# `count` songs of `seconds` in `folder`: a tone per song over pink noise, 44.1 kHz stereo,
# encoded by the ffmpeg tool's `codec` as song01.`extension` …
bench_songs() {  # folder count seconds codec extension
    local folder=$1 count=$2 seconds=$3 codec=$4 extension=$5 i
    mkdir -p "$folder"
    for i in $(seq -w 1 "$count"); do
        ffmpeg -hide_banner -loglevel error -nostdin -y \
            -f lavfi -i "sine=frequency=$((200 + 10#$i * 40)):duration=$seconds" \
            -f lavfi -i "anoisesrc=color=pink:amplitude=0.2:duration=$seconds" \
            -filter_complex "[0][1]amerge=inputs=2" -ar 44100 -c:a "$codec" \
            "$folder/song$i.$extension"
    done
}

# The least wall seconds of three runs of the command, its output dropped.
bench_best_of_three() {
    local best="" t
    for _ in 1 2 3; do
        t=$({ TIMEFORMAT=%R; time "$@" >/dev/null; } 2>&1)
        if [[ -z "$best" ]] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$t; fi
    done
    echo "$best"
}
