#include "sonoxa/convert/JobPreparation.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>

#include "common/abi/CommandIds.h"
#include "platform/fs/StaleTemporaries.h"
#include "platform/fs/WritablePlaces.h"
#include "platform/media/WholeMediaFile.h"
#include "sonoxa/settings/TargetBitRate.h"
#include "sonoxa/songs/ProgressValues.h"
#include "sonoxa/songs/SongLists.h"

namespace sonoxa {

namespace {

constexpr TargetCommand kTargets[] = {
    {cmd::kToWav, TargetType::Wav, "wav"}, {cmd::kToMp3, TargetType::Mp3, "mp3"},
    {cmd::kToRa, TargetType::Ra, "ra"},    {cmd::kToWma, TargetType::Wma, "wma"},
    {cmd::kToDac, TargetType::Dac, "dac"},
};

bool usableFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

// The file name without its extension: "Song.live.mp3" gives "Song.live".
std::string stemOf(const std::string& path) {
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    return name;
}

// Copies text into a fixed field, cut on a character boundary so the field stays UTF-8.
void copyField(char* field, std::size_t size, std::string_view text) {
    std::size_t length = std::min(text.size(), size - 1);
    while (length > 0 && length < text.size() &&
           (static_cast<unsigned char>(text[length]) & 0xC0U) == 0x80U) {
        --length;
    }
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

std::string orBlank(const std::string& text) {
    return text.empty() ? std::string(" ") : text;
}

}  // namespace

const TargetCommand* targetForCommand(int command) {
    for (const auto& row : kTargets) {
        if (row.command == command) {
            return &row;
        }
    }
    return nullptr;
}

std::span<const TargetCommand> targetCommands() {
    return kTargets;
}

std::string targetExtension(TargetType target) {
    for (const auto& each : kTargets) {
        if (each.target == target) {
            return each.extension;
        }
    }
    return {};
}

std::string TargetName(TargetType target) {
    std::string name = targetExtension(target);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

JobPreparation::JobPreparation(const Preferences& preferences, std::filesystem::path appFolder,
                               const platform::MountTable& mounts, JobQueue& pool, JobQueue& serial)
    : preferences_(preferences),
      appFolder_(std::move(appFolder)),
      mounts_(mounts),
      pool_(pool),
      serial_(serial) {}

std::filesystem::path JobPreparation::chooseOutputFolder(TargetType target) const {
    const std::string& setting = preferences_.outputFolder(target);
    if (!setting.empty() && usableFolder(setting)) {
        auto folder = std::filesystem::path(setting).lexically_normal();
        // The separator is added with the name, so a folder given with one keeps no double.
        return folder.has_filename() ? folder : folder.parent_path();
    }
    // Beside the program, or in the user's data folder where the program is installed read-only.
    const auto fallback = platform::fallbackOutputFolder(appFolder_);
    usableFolder(fallback);
    return fallback;
}

std::string JobPreparation::tagText(TargetType target, const SongLists& lists, int row) const {
    const SongRows& list = lists.shownList();
    const bool songs = list.kind() == ListKind::Song;
    const std::string& title = list.text(row, songs ? songcol::kTitle : urlcol::kTitle);
    const std::string& artist = list.text(row, songs ? songcol::kArtist : urlcol::kArtist);
    const std::string& copyright = list.text(row, songs ? songcol::kCopyright : urlcol::kCopyright);
    const std::string& comment = list.text(row, songs ? songcol::kComment : urlcol::kComment);
    std::string text;
    // The targets' settings come first: RA's audiences and content, WMA's profile, a blank
    // for the others; the song's texts follow, which win over the source's tags.
    if (target == TargetType::Ra) {
        text = std::to_string(preferences_.raAudiences) + '\x01' +
               std::to_string(preferences_.raAudioContent);
    } else if (target == TargetType::Wma) {
        text = orBlank(preferences_.outWmaProfile);
    } else {
        text.assign(1, ' ');  // not = " ": GCC 12 warns wrongly (-Wrestrict)
    }
    text += '\x01' + orBlank(title) + '\x01' + orBlank(artist);
    if (!copyright.empty() && !comment.empty()) {
        text += '\x01' + copyright + '\x01' + comment;
    }
    return text;
}

std::string JobPreparation::distinctTarget(const std::string& source, const char* extension) {
    // A target must not be another song's target, nor a song of the batch itself, by any
    // spelling: converting a.wav to WAV in its own folder, or through a link to it, would
    // replace the original.
    const std::string stem = stemOf(source);
    std::string folder = batch_.outputFolder.string() + "/";
    if (const auto sub = subfolders_.find(source);
        sub != subfolders_.end() && !sub->second.empty()) {
        folder.append(sub->second.string()).append("/");
        std::error_code ignored;  // a folder that cannot be made fails the job with its reason
        std::filesystem::create_directories(folder, ignored);
    }
    const bool rename = preferences_.existingTarget == ExistingTarget::Rename;
    const auto free = [&](const std::string& path) {
        std::error_code error;
        return !taken_.contains(path) &&
               !(rename && std::filesystem::exists(std::filesystem::symlink_status(path, error)));
    };
    std::string path = folder + stem + "." + extension;
    // Same-named songs from two folders would otherwise overwrite each other's output.
    for (int copy = 2; !free(path); ++copy) {
        path = folder + stem + " (" + std::to_string(copy) + ")." + extension;
    }
    taken_.add(path);
    return path;
}

bool JobPreparation::keepsExistingTarget(const std::string& source,
                                         const std::string& target) const {
    std::error_code error;
    if (preferences_.existingTarget != ExistingTarget::Skip ||
        !std::filesystem::is_regular_file(target, error)) {
        return false;
    }
    // Whole is not enough: a target made while its source was still being recorded is whole
    // but shorter than the song is now. A source whose length nothing tells keeps the target.
    const auto targetSeconds = platform::media::wholeSoundSeconds(target);
    if (!targetSeconds) {
        return false;
    }
    const auto sourceSeconds = platform::media::soundSeconds(source);
    return !sourceSeconds || platform::media::sameLength(*targetSeconds, *sourceSeconds);
}

int JobPreparation::PrepareJobs(int command, SongLists& lists) {
    SongRows& list = lists.shownList();
    const TargetCommand* targetInfo = targetForCommand(command);
    if (list.rowCount() == 0 || targetInfo == nullptr) {
        return 0;
    }
    lists.beginBatch(list);
    batch_ = PreparedBatch{};
    batch_.target = targetInfo->target;
    const auto entries = formatTable(batch_.target);
    const int index = std::clamp(preferences_.formatIndex(batch_.target), 0,
                                 static_cast<int>(entries.size()) - 1);
    const AudioFormat format = parseFormat(batch_.target, entries[static_cast<std::size_t>(index)]);
    batch_.outputFolder = chooseOutputFolder(batch_.target);
    batch_.targetPaths.resize(static_cast<std::size_t>(list.rowCount()));
    const platform::Mount* outputDrive = mounts_.driveOf(batch_.outputFolder);
    taken_ = platform::FileIdentities(outputDrive != nullptr &&
                                      platform::caseBlindFileSystem(outputDrive->fileSystemType));
    for (int row = 0; row < list.rowCount(); ++row) {
        taken_.add(list.songPath(row));
    }

    for (int row = 0; row < list.rowCount(); ++row) {
        const std::string source = list.songPath(row);
        lists.setProgressAt(row, 0);
        lists.SetSongProgress(source, kProgressWaiting);
        const std::string target = distinctTarget(source, targetInfo->extension);

        ConvertJob job{};
        const auto skip = [&](const char* reason) {
            batch_.skipped.push_back({row, source, reason});
            lists.SetSongProgress(source, kProgressFailed);
            list.setReason(row, reason);
        };
        if (source.size() >= sizeof job.sourcePath || target.size() >= sizeof job.targetPath) {
            skip("the path is longer than 4095 bytes");
            continue;
        }
        if (source.empty() || source.front() != '/') {
            skip("not a file on a drive");
            continue;
        }
        batch_.targetPaths[static_cast<std::size_t>(row)] = target;
        if (keepsExistingTarget(source, target)) {
            // Nothing is published there, so clear what killed runs left as a publication would.
            platform::removeStaleTemporariesOnce(std::filesystem::path(target).parent_path());
            batch_.alreadyConverted.push_back(row);
            lists.SetSongProgress(source, kProgressConverted);
            continue;
        }
        copyField(job.sourcePath, sizeof job.sourcePath, source);
        copyField(job.targetPath, sizeof job.targetPath, target);
        job.bitRate = static_cast<std::uint32_t>(
            jobBitRate(batch_.target, format, preferences_.outWmaProfile));
        job.sampleRate = static_cast<std::uint32_t>(format.sampleRate);
        job.channels = static_cast<std::uint16_t>(format.channels);
        job.bitsPerSample = static_cast<std::uint16_t>(format.bitsPerSample);
        job.targetType = static_cast<std::uint16_t>(batch_.target);
        job.marker = 1;
        job.row = static_cast<std::uint16_t>(row);
        copyField(job.tagText, sizeof job.tagText, tagText(batch_.target, lists, row));
        const auto drive = mounts_.driveType(source);
        (drive == platform::DriveType::Network || drive == platform::DriveType::CdRom ? serial_
                                                                                      : pool_)
            .Push(job);
    }
    return 1;
}

}  // namespace sonoxa
