#!/usr/bin/env bash
# The Debian package as a user gets it: built from the release build, checked by
# desktop-file-validate, appstreamcli and lintian (errors), installed with dpkg, its programs
# run from /usr/bin as an ordinary user (a clip of the sample video, its sound converted to
# WAV), then removed, leaving none of its files behind. A package that was installed before
# is installed again at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo="sudo -n"
else
    echo "package check skipped: dpkg needs root, and sudo is not available without a password"
    exit 0
fi

deb=$(bash tools/package.sh --no-install | tail -n1)
scratch=$(mktemp -d /tmp/qajtools-package-XXXXXX)
installed_before=0
dpkg-query -W -f='${Status}' qajtools 2>/dev/null | grep -q 'install ok installed' &&
    installed_before=1
finish() {
    local code=$?
    if ((code != 0 && !installed_before)); then
        $sudo dpkg -r qajtools >/dev/null 2>&1 || true
    fi
    rm -rf "$scratch"
    exit "$code"
}
trap finish EXIT
fail() {
    echo "package check: $*" >&2
    exit 1
}

echo "-- $(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
echo "-- lintian (errors)"
# lintian warns when run by root; the package's own tags are what counts.
lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2)

echo "-- install"
$sudo dpkg -i "$deb" >/dev/null
files=$(dpkg-query -L qajtools)
for dir in /usr/lib/qajtools /usr/share/doc/qajtools; do
    grep -qx "$dir" <<<"$files" || fail "the package holds no $dir"
done

echo "-- desktop entries and metainfo"
desktop-file-validate /usr/share/applications/qajtools.desktop /usr/share/applications/sonoxa.desktop
for metainfo in /usr/share/metainfo/*.QAJTools.metainfo.xml /usr/share/metainfo/*.Sonoxa.metainfo.xml; do
    appstreamcli validate --no-net "$metainfo" >/dev/null || appstreamcli validate --no-net "$metainfo"
done
for page in QAJTools Sonoxa Tools2; do
    [ -f "/usr/share/man/man1/$page.1.gz" ] || fail "no manual page for $page"
done

echo "-- the installed programs, as an ordinary user"
# Root may write beside the programs; an ordinary user may not, which is the case that counts.
home="$scratch/home"
mkdir -p "$home"
build/release/tools/make_sample_video "$scratch/sample.mpg" >/dev/null
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$scratch"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run() {
    env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen "${as_user[@]}" "$@"
}
for program in QAJTools Sonoxa Tools2; do
    run "$program" --version | grep -qx "$program [0-9.]*" || fail "$program --version"
done
run QAJTools --make-clip "$scratch/sample.mpg" --start 00:00:02 -o "$scratch/sample.QAJ" >/dev/null
run QAJTools --inspect "$scratch/sample.QAJ" --mp3 "$scratch/sample-sound.mp3" >/dev/null
run Sonoxa --convert wav --out "$scratch/converted" "$scratch/sample-sound.mp3" >/dev/null
[ -s "$scratch/converted/sample-sound.wav" ] || fail "the converter wrote no WAV"
# Its settings went to the user's folders, not beside it.
[ -f "$home/.config/Sonoxa/sonoxa.ini" ] || fail "no per-user sonoxa.ini"

echo "-- remove"
$sudo dpkg -r qajtools >/dev/null
# Shared folders such as /usr/share/icons stay; the package's own files and folders may not.
left=()
while read -r path; do
    if { [ -e "$path" ] || [ -L "$path" ]; } && [ ! -d "$path" ]; then
        left+=("$path")
    fi
done <<<"$files"
for dir in /usr/lib/qajtools /usr/share/doc/qajtools; do
    if [ -e "$dir" ]; then
        left+=("$dir")
    fi
done
((${#left[@]} == 0)) || fail "left after dpkg -r: ${left[*]}"

if ((installed_before)); then
    $sudo dpkg -i "$deb" >/dev/null
fi
echo "package check passed"
