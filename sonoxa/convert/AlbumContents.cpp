/*
 * Decides what an album holds and where it is written, without opening a song. Converted file
 * names pass through fitName() for length, recordNameFrom() for forbidden characters and isTaken()
 * for clashes, and the names that come out are the ones the description text must repeat. No state
 * is kept between calls: the number of the next automatic album belongs to the caller and is
 * advanced through a reference.
 */
#include "sonoxa/convert/AlbumContents.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "common/abi/AlbumFormat.h"
#include "platform/fs/InstalledLayout.h"
#include "platform/text/AsciiText.h"
#include "platform/text/Utf8Text.h"
#include "sonoxa/settings/Preferences.h"

namespace sonoxa {

namespace {

// One byte of the name field stays free, so a name in a record always ends in a zero byte.
constexpr std::size_t kNameLimit = album::kNameBytes - 1;

// stem + suffix + extension within the record's limit, the stem giving way.
std::string fitName(std::string_view stem, std::string_view suffix, std::string_view extension) {
    return platform::utf8FitWithEnding(stem, std::string(suffix).append(extension), kNameLimit);
}

// A fitted name made one a record may carry (album::isRecordName): '/' and control
// characters become '_', blanks at either end go, and what is left empty, "." or ".." becomes
// underscores. Never longer than it was, or than "_".
std::string recordNameFrom(std::string name) {
    for (char& c : name) {
        // Compared as unsigned: where char is signed, the bytes of a UTF-8 letter are negative and
        // would pass for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7f) {
            c = '_';
        }
    }
    // Blanks are cut after the replacement, so a leading tab has already become '_' and stays,
    // while a name of blanks alone ends up empty.
    const auto first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string()
                                      : name.substr(first, name.find_last_not_of(' ') - first + 1);
    // Keeps the length where there is one: ".." becomes "__", "." and the empty name become "_".
    if (name.empty() || name == "." || name == "..") {
        name.assign(std::max<std::size_t>(name.size(), 1), '_');
    }
    return name;
}

bool isTaken(const std::vector<std::string>& names, std::string_view name) {
    for (const auto& other : names) {
        if (platform::sameIgnoringAsciiCase(other, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The paths are relative so that makeAlbumJob() can use them twice: joined to the application
// folder as the source, and cut to their last part as the record name.
std::vector<std::filesystem::path> albumPlayerFiles(TargetType target) {
    using namespace platform::layout;
    const std::filesystem::path player = kAlbumPlayer;
    const std::filesystem::path output = std::filesystem::path(kPluginFolder) / kOutputLibrary;
    switch (target) {
        case TargetType::Mp3:
        case TargetType::Wav:
        case TargetType::Wma:
            return {player};
        case TargetType::Ra:
            return {player, output, std::filesystem::path(kPluginFolder) / kRaAlbumLibrary};
        case TargetType::Dac:
            return {player, output, std::filesystem::path(kPluginFolder) / kDacAlbumLibrary,
                    kDacDecoderLibrary};
        default:  // the newer targets have no settings here yet
            break;
    }
    return {};
}

std::vector<std::string> albumRecordNames(const std::vector<std::string>& fileNames,
                                          const std::vector<std::string>& taken) {
    std::vector<std::string> used = taken;
    std::vector<std::string> names;
    names.reserve(fileNames.size());
    for (const auto& fileName : fileNames) {
        const auto dot = fileName.rfind('.');
        // A dot in first place starts no extension: ".mp3" is all stem, while "a.b.mp3" splits
        // into "a.b" and ".mp3".
        const bool hasExtension = dot != std::string::npos && dot > 0;
        const std::string_view stem =
            hasExtension ? std::string_view(fileName).substr(0, dot) : std::string_view(fileName);
        const std::string_view extension =
            hasExtension ? std::string_view(fileName).substr(dot) : std::string_view();
        std::string name = recordNameFrom(fitName(stem, "", extension));
        // Each try starts again from the original stem, so suffixes do not pile up: three files
        // called "Song.mp3" become "Song.mp3", "Song (2).mp3" and "Song (3).mp3". The suffix goes
        // through fitName() too, so a long stem is shortened further to make room for it.
        for (int copy = 2; isTaken(used, name); ++copy) {
            std::string suffix = " (";
            suffix.append(std::to_string(copy)).append(")");
            name = recordNameFrom(fitName(stem, suffix, extension));
        }
        used.push_back(name);
        names.push_back(std::move(name));
    }
    return names;
}

// Names are written as they are, without escaping, so they must hold no line break; those from
// albumRecordNames() have had control characters replaced.
std::string albumDescription(std::string_view type, int rowCount,
                             const std::vector<AlbumSong>& songs) {
    std::string text = "!QB\r\n[Info]\r\nType=";
    text.append(type).append("\r\nCount=").append(std::to_string(rowCount)).append("\r\n");
    for (const auto& song : songs) {
        text.append("[Song").append(std::to_string(song.row)).append("]\r\nName=");
        text.append(song.recordName).append("\r\n");
    }
    return text;
}

std::optional<std::filesystem::path> albumOutputPath(const Preferences& preferences,
                                                     const std::filesystem::path& documents,
                                                     int& counter) {
    if (preferences.fileNameStyle != 1 && preferences.fileNameStyle != 2) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path outputFolder = preferences.outputPath;
    // The error_code overload does not throw, so a folder that is gone or cannot be examined leads
    // to `documents`.
    const std::filesystem::path folder =
        !outputFolder.empty() && std::filesystem::is_directory(outputFolder, error) ? outputFolder
                                                                                    : documents;
    if (preferences.fileNameStyle == 1) {
        return folder / preferences.fixedName;
    }
    for (;;) {
        char number[16];
        // The number is padded with blanks to three places, so 7 after the prefix "Album" gives
        // "Album  7". The counter moves on even when the name is taken, and so a number is tried
        // once in a run.
        std::snprintf(number, sizeof number, "%3d", counter++);
        std::filesystem::path candidate = folder / (preferences.autoPrefixName + number);
        // symlink_status does not follow links, so a link whose target is gone still counts as a
        // taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) {
            return candidate;
        }
    }
}

}  // namespace sonoxa
