#!/usr/bin/env bash
# Remakes tests/fixtures/tones.ape, the Monkey's Audio source of the tests: FFmpeg reads APE
# but cannot write it, so the file is made once with the jmac encoder (Debian's libjmac-java,
# which needs a Java runtime) and committed. Two seconds, 22050 Hz: 440 Hz left, 660 Hz right.
set -euo pipefail
cd "$(dirname "$0")/.."
jar=/usr/share/java/jmac.jar
[ -f "$jar" ] || { echo "needs $jar: apt-get install libjmac-java default-jre-headless" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -f lavfi -i "aevalsrc=0.1*sin(2*PI*440*t)|0.05*sin(2*PI*660*t):s=22050:d=2" \
  -c:a pcm_s16le "$work/tones.wav"
java -jar "$jar" c2 "$work/tones.wav" "$work/tones.ape" >/dev/null
mv "$work/tones.ape" tests/fixtures/tones.ape
