/*
 * Turns the tracks of a cue sheet into song-list rows, one for each track not yet listed. A first
 * pass finds the decoder and bit rate of each distinct image, a second appends the rows, so an
 * image that cannot be read leaves the list as it was. The caller sets the row limit, and tracks
 * beyond it are left out.
 */
#include "sonoxa/songs/CueSongs.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "platform/text/AsciiText.h"
#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/songs/SongFileInfo.h"

namespace sonoxa {

namespace {

constexpr int kSecondsPerMinute = 60;

// What every track of one image shares: its type and bit rate.
struct ImageRow {
    std::string type;
    std::string bitrate;
};

std::optional<ImageRow> imageRowOf(const PluginTable& plugins, const cue::DiscTrack& track) {
    const std::string extension = platform::foldedAsciiCase(
        track.image.extension().string().substr(track.image.has_extension() ? 1 : 0));
    // Plugins are looked up by the folded extension without its dot: "Disc.FLAC" asks for "flac".
    const AudioPluginDesc* decoder = plugins.FindPluginByExt(extension.c_str());
    if (decoder == nullptr) {
        return std::nullopt;
    }
    const auto bitRate = SongBitrate(*decoder, track.image, extension);
    if (!bitRate) {
        return std::nullopt;
    }
    return ImageRow{extension, bitrateText(*bitRate)};
}

void fillRow(SongRows& list, int row, const cue::DiscTrack& track, const std::string& folder,
             const ImageRow& image) {
    const auto bytes = static_cast<std::uint32_t>(track.bytes());
    const tags::SongTags& song = track.tags.song;
    list.setText(row, songcol::kName, cue::cueTrackName(track));
    list.setText(row, songcol::kPath, folder);
    // A track whose share comes to 0 bytes is listed with 1.
    list.setText(row, songcol::kSize, sizeText(std::max<std::uint32_t>(bytes, 1)));
    list.setText(row, songcol::kType, image.type);
    list.setText(row, songcol::kLength, lengthText(track.seconds()));
    list.setText(row, songcol::kBitrate, image.bitrate);
    list.setText(row, songcol::kTitle, song.title);
    list.setText(row, songcol::kArtist, song.artist);
    list.setText(row, songcol::kAlbum, song.album);
    list.setText(row, songcol::kGenre, song.genre);
}

}  // namespace

std::string lengthText(double seconds) {
    // Rounding comes before the split into minutes, so 59.6 gives "1:00" and not "0:60"; 3725
    // gives "62:05", and a negative length counts as 0.
    const auto whole = static_cast<long long>(std::max(0.0, std::round(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / kSecondsPerMinute,
                  whole % kSecondsPerMinute);
    return text;
}

bool mayCarryCueSheet(const std::filesystem::path& file) {
    // extension() keeps the dot, so the names compared here have one.
    const std::string extension = platform::foldedAsciiCase(file.extension().string());
    return extension == ".flac" || extension == ".ape" || extension == ".wv";
}

std::optional<int> addCueTracks(SongRows& list, const PluginTable& plugins,
                                const std::filesystem::path& discPath, const cue::CueDisc& disc,
                                int maxRows) {
    const std::string folder = discPath.string() + "/";
    std::map<std::filesystem::path, ImageRow> images;
    for (const auto& track : disc.tracks) {
        // Tracks cut from one image share its entry, so its bit rate is read once.
        if (images.contains(track.image)) {
            continue;
        }
        auto row = imageRowOf(plugins, track);
        if (!row) {
            return std::nullopt;
        }
        images.emplace(track.image, std::move(*row));
    }
    int added = 0;
    for (const auto& track : disc.tracks) {
        // The limit counts the rows already in the list; reaching it ends the loop, and the rows
        // added so far stay.
        if (list.rowCount() >= maxRows) {
            break;
        }
        if (!list.listsPath(cue::cueTrackPath(discPath, track))) {
            // at() finds the image of each track here, since the first pass returned early unless
            // all were read.
            fillRow(list, list.appendRow(), track, folder, images.at(track.image));
            ++added;
        }
    }
    return added;
}

}  // namespace sonoxa
