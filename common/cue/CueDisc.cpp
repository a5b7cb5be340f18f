/*
 * Turns a cue sheet, either a .cue file or one embedded in an audio file's tags, into disc tracks,
 * each a span of samples within an image file. openCueDisc goes from the sheet's text to its
 * parse, the images' lengths, the spans and then the tracks, and the first step that fails ends it
 * with an error text. Tracks are also addressed by a made-up path, the disc's path followed by a
 * numbered name, which cueTrackPath writes and cueTrackRef reads back. Nothing is cached here:
 * openCueTrack opens the whole disc again on each call.
 */
#include "common/cue/CueDisc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "common/cue/CueFiles.h"
#include "common/tags/TagEntries.h"
#include "platform/fs/FileContents.h"
#include "platform/media/AudioTrackDecoder.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaTags.h"
#include "platform/media/WholeMediaFile.h"
#include "platform/text/AsciiText.h"

namespace cue {

namespace {

// Shared by twoDigits, which pads to this width, and cueTrackRef, which refuses fewer digits; the
// two must agree or written paths would not read back.
constexpr int kNumberWidth = 2;

std::string quoted(const std::filesystem::path& path) {
    std::string text(1, '\'');
    text.append(path.string()).push_back('\'');
    return text;
}

std::optional<std::string> embeddedSheet(const std::filesystem::path& audio) {
    std::string sheet =
        tags::firstEntry(platform::media::readMediaTags(audio).entries, {"cuesheet"});
    return sheet.empty() ? std::nullopt : std::optional(std::move(sheet));
}

// Either bytes or error is filled. none accompanies an error and marks an audio file that simply
// has no sheet, which openCueDisc passes on as carriesNoSheet.
struct SheetText {
    std::string bytes{};
    bool embedded = false;
    std::string error{};
    bool none = false;
};

SheetText sheetTextOf(const std::filesystem::path& path) {
    if (isCueSheetName(path)) {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        // The size is checked before reading, so an oversized file is never loaded; exactly
        // kCueMaxBytes is still accepted.
        if (error || size > kCueMaxBytes) {
            return {.error = error ? "cannot read the cue sheet " + quoted(path)
                                   : "the cue sheet " + quoted(path) + " is larger than 1 MiB"};
        }
        auto bytes = platform::readFileContents(path);
        if (!bytes) {
            return {.error = "cannot read the cue sheet " + quoted(path)};
        }
        return {.bytes = std::move(*bytes)};
    }
    auto embedded = embeddedSheet(path);
    if (!embedded) {
        return {.error = quoted(path) + " carries no cue sheet", .none = true};
    }
    return {.bytes = std::move(*embedded), .embedded = true};
}

// paths and sources run in parallel, indexed by the file number that a CueSpan carries.
struct Images {
    std::vector<std::filesystem::path> paths{};
    std::vector<CueSource> sources{};
    std::string error{};
};

// Length in whole samples, rounded to the nearest: 2.5 s at 44100 Hz gives 110250. A MediaError
// becomes an empty result, so the caller can name the image in its message.
std::optional<CueSource> lengthOf(const std::filesystem::path& image) {
    try {
        const auto format = platform::media::soundFormatOf(image);
        const auto seconds = platform::media::soundSeconds(image);
        if (!seconds || format.sampleRate <= 0) {
            return std::nullopt;
        }
        return CueSource{std::llround(*seconds * format.sampleRate), format.sampleRate};
    } catch (const platform::media::MediaError&) {
        return std::nullopt;
    }
}

Images imagesOf(const std::filesystem::path& path, const SheetText& text, const CueSheet& sheet,
                bool chineseLocale) {
    // For an embedded sheet the image is the audio file itself, whatever name the sheet gives;
    // only a .cue file has its names resolved, against its own folder.
    std::vector<ResolvedFile> resolved(sheet.files.size(), ResolvedFile{.path = path});
    if (!text.embedded) {
        resolved = resolveSheetFiles(path.parent_path(), text.bytes, sheet, chineseLocale);
    }
    Images images;
    for (auto& file : resolved) {
        if (!file.error.empty()) {
            return {.error = file.error + " (" + quoted(path) + ")"};
        }
        const auto length = lengthOf(file.path);
        if (!length) {
            return {.error = "the cue sheet's image " + quoted(file.path) +
                             " holds no sound whose length can be read"};
        }
        images.paths.push_back(std::move(file.path));
        images.sources.push_back(*length);
    }
    return images;
}

std::vector<DiscTrack> tracksOf(const CueSheet& sheet, const Images& images,
                                const std::vector<CueSpan>& spans) {
    std::vector<DiscTrack> tracks;
    for (std::size_t at = 0; at < spans.size(); ++at) {
        const CueSpan& span = spans[at];
        // Compares with the next span only, so spans of one image must be adjacent: files 0, 0, 1
        // mark the second and third tracks.
        const bool lastOfImage = at + 1 == spans.size() || spans[at + 1].file != span.file;
        tracks.push_back({.number = sheet.tracks[at].number,
                          .image = images.paths[span.file],
                          .start = span.start,
                          .end = span.end,
                          .toImageEnd = lastOfImage,
                          .sampleRate = images.sources[span.file].sampleRate,
                          .imageSamples = images.sources[span.file].samples,
                          .tags = cueTrackTags(sheet, at)});
    }
    return tracks;
}

std::string twoDigits(int number) {
    std::string text = std::to_string(number);
    // The min keeps the unsigned subtraction from wrapping: 7 gets one zero, 123 gets none.
    return std::string(kNumberWidth - std::min<std::size_t>(text.size(), kNumberWidth), '0') + text;
}

}  // namespace

bool isCueSheetName(const std::filesystem::path& path) {
    return platform::sameIgnoringAsciiCase(path.extension().string(), ".cue");
}

CueDisc openCueDisc(const std::filesystem::path& path, bool chineseLocale, bool keepHiddenPregap) {
    const SheetText text = sheetTextOf(path);
    if (!text.error.empty()) {
        return {.error = text.error, .carriesNoSheet = text.none};
    }
    const CueParse parse = parseCueSheet(text.bytes, chineseLocale);
    if (!parse.sheet) {
        const std::string where = parse.line > 0 ? " at line " + std::to_string(parse.line) : "";
        return {.error =
                    "the cue sheet " + quoted(path) + " is refused" + where + ": " + parse.error};
    }
    if (text.embedded && parse.sheet->files.size() > 1) {
        return {.error = "the cue sheet in " + quoted(path) + " names more than one file"};
    }
    const Images images = imagesOf(path, text, *parse.sheet, chineseLocale);
    if (!images.error.empty()) {
        return {.error = images.error};
    }
    // Needs the image lengths, so it can run only after imagesOf.
    const CueSpans spans = cueTrackSpans(*parse.sheet, images.sources, keepHiddenPregap);
    if (!spans.error.empty()) {
        return {.error = "the cue sheet " + quoted(path) + " is refused: " + spans.error};
    }
    return {.tracks = tracksOf(*parse.sheet, images, spans.spans)};
}

// An estimate: the image's file size times the track's share of its samples. A track of 250000
// samples out of 1000000 in a 40 MB image counts as 10 MB. An unreadable size or an image without
// samples gives 0, which also avoids dividing by zero.
std::uintmax_t DiscTrack::bytes() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(image, error);
    if (error || imageSamples <= 0) {
        return 0;
    }
    const double share = static_cast<double>(end - start) / static_cast<double>(imageSamples);
    return static_cast<std::uintmax_t>(std::llround(static_cast<double>(size) * share));
}

OpenedTrack openCueTrack(std::string_view path, bool chineseLocale) {
    const auto ref = cueTrackRef(path);
    if (!ref) {
        return {.error = "not a track of a cue sheet"};
    }
    CueDisc disc = openCueDisc(ref->disc, chineseLocale);
    for (auto& track : disc.tracks) {
        // Matches the number in the sheet, not the position, and ignores the title in the path.
        if (track.number == ref->number) {
            return {.track = std::move(track)};
        }
    }
    return {.error = disc.error.empty() ? "the cue sheet " + quoted(ref->disc) + " has no track " +
                                              std::to_string(ref->number)
                                        : disc.error};
}

// A track's path names no real file, so its size comes from the opened track; failures give 0.
std::uintmax_t songBytes(const std::string& path) {
    if (cueTrackRef(path)) {
        const auto opened = openCueTrack(path, false);
        return opened.track ? opened.track->bytes() : 0;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

std::string cueTrackName(const DiscTrack& track) {
    std::string title = track.tags.song.title;
    // A slash in the title would move the point where cueTrackRef splits the path. Track 3 titled
    // "AC/DC" becomes "03 - AC_DC"; without a title it is "03 - Track 03".
    std::replace(title.begin(), title.end(), '/', '_');
    const std::string number = twoDigits(track.number);
    return number + " - " + (title.empty() ? "Track " + number : title);
}

std::string cueTrackPath(const std::filesystem::path& disc, const DiscTrack& track) {
    return disc.string() + "/" + cueTrackName(track);
}

std::optional<CueTrackRef> cueTrackRef(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos || slash == 0) {
        return std::nullopt;
    }
    const std::string_view name = path.substr(slash + 1);
    int number = 0;
    // Parsing stops at the first non-digit: "07 - Intro" gives 7 after two digits, while "7 -
    // Intro" is refused for having one.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end - name.data() < kNumberWidth || number < 1 ||
        number > kCueMaxTracks) {
        return std::nullopt;
    }
    std::filesystem::path disc(path.substr(0, slash));
    std::error_code ignored;
    // Tells a track from an ordinary song with a numbered name: in "/music/07 - Intro.mp3" the
    // part before the slash is a folder, so it is no track, whereas "/music/a.cue/07 - Intro" has
    // a regular file there.
    if (!std::filesystem::is_regular_file(disc, ignored)) {
        return std::nullopt;
    }
    return CueTrackRef{std::move(disc), number};
}

}  // namespace cue
