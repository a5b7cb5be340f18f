#!/usr/bin/env bash
# The main job on the project's own sample: make the sample video if it is missing, turn it
# into a QAJ clip without a window, show what the clip holds, then convert its sound with the
# converter's batch command line.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target QAJTools Tools2 make_sample_video Sonoxa

out=build/sample
mkdir -p "$out"
[ -f "$out/sample.mpg" ] || build/release/tools/make_sample_video "$out/sample.mpg"

app=build/release/app
"$app/QAJTools" --make-clip "$out/sample.mpg" --start 00:00:02 -o "$out/sample.QAJ"
"$app/QAJTools" --inspect "$out/sample.QAJ" --sheet "$out/sample-sheet.png" --mp3 "$out/sample-sound.mp3"

# The converter's machinery on the same sample: its sound to every target format.
for target in wav mp3 ra wma dac; do
    "$app/Dav2idi/Sonoxa" --convert "$target" --out "$out/converted" "$out/sample.mpg"
done
