/*
 * Turns a song file into the track record the desktop shows, and converts between percent and
 * microseconds of its length. describe keeps the last record, so that repeated questions about one
 * song do not read the file again.
 */
#include "platform/desktop/SongDescriptions.h"

#include <QUrl>
#include <cmath>

#include "platform/media/MediaTags.h"
#include "platform/media/WholeMediaFile.h"
#include "platform/text/AsciiText.h"

namespace platform::desktop {

namespace {

constexpr double kMicrosecondsPerSecond = 1e6;

// The first entry of that name in any case: Vorbis comments spell theirs in capitals.
std::string tagEntry(const media::MediaTags& tags, std::string_view name) {
    for (const auto& [key, value] : tags.entries) {
        if (sameIgnoringAsciiCase(key, name)) {
            return value;
        }
    }
    return {};
}

MediaTrack readSong(int index, const std::filesystem::path& file) {
    const media::MediaTags tags = media::readMediaTags(file);
    MediaTrack track{
        .index = index,
        .title = tagEntry(tags, "title"),
        .artist = tagEntry(tags, "artist"),
        .album = tagEntry(tags, "album"),
        .url = fileUrl(file),
    };
    if (track.title.empty()) {
        track.title = file.filename().string();
    }
    // An unknown or zero length leaves the field at its default.
    if (const auto seconds = media::soundSeconds(file); seconds && *seconds > 0) {
        track.lengthMicroseconds = std::llround(*seconds * kMicrosecondsPerSecond);
    }
    return track;
}

}  // namespace

// For a track of 200,000,000 microseconds, 25 percent is 50,000,000.
std::int64_t microsecondsAt(const MediaTrack& track, double percent) {
    return std::llround(static_cast<double>(track.lengthMicroseconds) * percent / 100.0);
}

// The inverse of microsecondsAt; a track without a length gives 0 instead of a division by zero.
double percentAt(const MediaTrack& track, std::int64_t microseconds) {
    return track.lengthMicroseconds > 0 ? 100.0 * static_cast<double>(microseconds) /
                                              static_cast<double>(track.lengthMicroseconds)
                                        : 0.0;
}

std::string fileUrl(const std::filesystem::path& file) {
    return QUrl::fromLocalFile(QString::fromStdString(file.string()))
        .toString(QUrl::FullyEncoded)
        .toStdString();
}

MediaTrack SongDescriptions::describe(int index, const std::filesystem::path& file) {
    if (file_ != file) {
        // The path is stored only after the reading, so an exception from readSong leaves the old
        // path and track together.
        track_ = readSong(index, file);
        file_ = file;
    }
    // Set on every call, since the same file may now stand at another place in the list.
    track_.index = index;
    return track_;
}

}  // namespace platform::desktop
