#include "sonoxa/convert/JobPreparation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "common/abi/CommandIds.h"
#include "common/tags/TagEntries.h"
#include "platform/fs/FileTimes.h"
#include "platform/fs/StaleTemporaries.h"
#include "platform/fs/WritablePlaces.h"
#include "platform/media/MediaTags.h"
#include "platform/media/WholeMediaFile.h"
#include "platform/text/Utf8Text.h"
#include "sonoxa/settings/TargetBitRate.h"
#include "sonoxa/settings/TargetQuality.h"
#include "sonoxa/songs/ProgressValues.h"
#include "sonoxa/songs/SongLists.h"

namespace sonoxa {

namespace {

constexpr TargetCommand kTargets[] = {
    {cmd::kToWav, TargetType::Wav, "wav", "wav"},
    {cmd::kToMp3, TargetType::Mp3, "mp3", "mp3"},
    {cmd::kToRa, TargetType::Ra, "ra", "ra"},
    {cmd::kToWma, TargetType::Wma, "wma", "wma"},
    {cmd::kToDac, TargetType::Dac, "dac", "dac"},
    {cmd::kToFlac, TargetType::Flac, "flac", "flac"},
    {cmd::kToAlac, TargetType::Alac, "alac", "m4a"},
    {cmd::kToOpus, TargetType::Opus, "opus", "opus"},
    {cmd::kToVorbis, TargetType::Vorbis, "vorbis", "ogg"},
    {cmd::kToAac, TargetType::Aac, "aac", "m4a"},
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
    const std::string_view fitted = platform::utf8PrefixOfBytes(text, size - 1);
    std::memcpy(field, fitted.data(), fitted.size());
    field[fitted.size()] = '\0';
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

std::string targetName(TargetType target) {
    std::string name;
    for (const auto& each : kTargets) {
        if (each.target == target) {
            name = each.name;
        }
    }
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
    } else if (const TargetSettings* scaled = preferences_.scaledSettings(target)) {
        text = qualitySetting(target, scaled->quality);
    } else if (target == TargetType::Mp3) {
        text = qualitySetting(target, preferences_.mp3Vbr);
    } else {
        text.assign(1, ' ');  // not = " ": GCC 12 warns wrongly (-Wrestrict)
    }
    text += '\x01' + orBlank(title) + '\x01' + orBlank(artist);
    if (!copyright.empty() && !comment.empty()) {
        text += '\x01' + copyright + '\x01' + comment;
    }
    return text;
}

const std::optional<cue::CueTrackRef>& JobPreparation::refOf(const std::string& source) {
    auto known = refs_.find(source);
    if (known == refs_.end()) {
        known = refs_.emplace(source, cue::cueTrackRef(source)).first;
    }
    return known->second;
}

const cue::DiscTrack* JobPreparation::trackOf(const std::string& source) {
    const auto& ref = refOf(source);
    if (!ref) {
        return nullptr;
    }
    auto disc = discs_.find(ref->disc);
    if (disc == discs_.end()) {
        disc = discs_.emplace(ref->disc, cue::openCueDisc(ref->disc, chineseTexts_)).first;
    }
    const auto& tracks = disc->second.tracks;
    const auto track = std::find_if(tracks.begin(), tracks.end(),
                                    [&](const auto& each) { return each.number == ref->number; });
    return track == tracks.end() ? nullptr : &*track;
}

TargetName JobPreparation::nameFor(const std::string& source, const char* extension) {
    // A track is named as its row is ("03 - Title"), below where its sheet's subfolder goes.
    const cue::DiscTrack* track = trackOf(source);
    const auto& ref = refOf(source);
    const auto sub = subfolders_.find(ref ? ref->disc.string() : source);
    const std::string folder = sub == subfolders_.end() ? std::string() : sub->second.string();
    const std::string stem = track != nullptr ? cue::cueTrackName(*track) : stemOf(source);
    if (!batchPattern_) {
        return TargetName{folder, stem, extension};
    }
    const auto tags =
        track != nullptr
            ? track->tags.song
            : tags::songTagsFromEntries(platform::media::readMediaTags(source).entries);
    return batchPattern_->expand(NameFields{tags, stem, folder}, extension);
}

std::optional<TargetNamePattern> JobPreparation::patternFor(TargetType target) const {
    const TargetSettings* scaled = preferences_.scaledSettings(target);
    if (namePattern_ || scaled == nullptr || scaled->namePattern.empty()) {
        return namePattern_;
    }
    // The options page refuses a malformed pattern; one edited into the file names as before.
    auto parsed = TargetNamePattern::parse(scaled->namePattern);
    auto* pattern = std::get_if<TargetNamePattern>(&parsed);
    return pattern != nullptr ? std::optional(std::move(*pattern)) : std::nullopt;
}

std::string JobPreparation::distinctTarget(const TargetName& name) {
    // A target must not be another song's target, nor a song of the batch itself, by any
    // spelling: converting a.wav to WAV in its own folder, or through a link to it, would
    // replace the original.
    const std::string root = batch_.outputFolder.string() + "/";
    if (!name.folder.empty()) {
        std::error_code ignored;  // a folder that cannot be made fails the job with its reason
        std::filesystem::create_directories(root + name.folder, ignored);
    }
    const bool rename = preferences_.existingTarget == ExistingTarget::Rename;
    const auto free = [&](const std::string& path) {
        std::error_code error;
        return !taken_.contains(path) &&
               !(rename && std::filesystem::exists(std::filesystem::symlink_status(path, error)));
    };
    std::string path = root + name.relativePath();
    // Same-named songs from two folders would otherwise overwrite each other's output.
    for (int copy = 2; !free(path); ++copy) {
        path = root + name.relativePath(" (" + std::to_string(copy) + ")");
    }
    taken_.add(path);
    return path;
}

bool JobPreparation::songChangedAfter(const std::string& source, const cue::DiscTrack* track,
                                      const std::string& target) {
    if (track == nullptr) {
        return platform::changedAfter(source, target);
    }
    return platform::changedAfter(refOf(source)->disc, target) ||
           platform::changedAfter(track->image, target);
}

bool JobPreparation::keepsExistingTarget(const std::string& source, const std::string& target) {
    std::error_code error;
    if (preferences_.existingTarget != ExistingTarget::Skip ||
        !std::filesystem::is_regular_file(target, error)) {
        return false;
    }
    const auto targetSeconds = platform::media::wholeSoundSeconds(target);
    if (!targetSeconds) {
        return false;
    }
    // A target written after every file of its song last changed was made from the song as it
    // is, so a re-run need not open a single source.
    const cue::DiscTrack* track = trackOf(source);
    if (!songChangedAfter(source, track, target)) {
        return true;
    }
    // Whole is not enough: a target made while its source was still being recorded is whole
    // but shorter than the song is now. A source whose length nothing tells keeps the target.
    const auto sourceSeconds =
        track != nullptr ? std::optional(track->seconds()) : platform::media::soundSeconds(source);
    return !sourceSeconds || platform::media::sameLength(*targetSeconds, *sourceSeconds);
}

std::uint16_t JobPreparation::jobOptionsFor() const {
    // The gains are reckoned from what each target holds, measured as it is written.
    const bool measure = preferences_.replayGain != ReplayGain::None;
    return static_cast<std::uint16_t>(jobOptions_ |
                                      (chineseTexts_ ? CONVERT_JOB_CHINESE_TEXTS : 0) |
                                      (measure ? CONVERT_JOB_MEASURE_LOUDNESS : 0));
}

double JobPreparation::estimatedSeconds(const SongRows& list, int row) {
    const std::string source = list.songPath(row);
    if (const cue::DiscTrack* track = trackOf(source)) {
        return track->seconds();
    }
    // A song listed without opening tells its length by its container alone.
    if (list.details(row) != RowDetails::Read) {
        if (const auto declared = platform::media::soundSeconds(source)) {
            return *declared;
        }
    }
    // From what listing learnt, without opening the song again: its bytes over its bit rate.
    const int kbps = std::atoi(list.text(row, songcol::kBitrate).c_str());
    constexpr double kCdBytesPerSecond = 176400.0;
    std::error_code error;
    const auto size = std::filesystem::file_size(source, error);
    const double bytes = error ? 0.0 : static_cast<double>(size);
    return kbps > 0 ? bytes * 8.0 / (kbps * 1000.0) : bytes / kCdBytesPerSecond;
}

ConvertJob JobPreparation::jobFor(const std::string& source, const std::string& target,
                                  const AudioFormat& format) const {
    ConvertJob job{};
    copyField(job.sourcePath, sizeof job.sourcePath, source);
    copyField(job.targetPath, sizeof job.targetPath, target);
    // The targets' own scales and MP3's VBR ride the settings field instead.
    const bool scaled =
        isScaledTarget(batch_.target) || (batch_.target == TargetType::Mp3 && preferences_.mp3Vbr);
    job.bitRate = scaled ? 0
                         : static_cast<std::uint32_t>(
                               jobBitRate(batch_.target, format, preferences_.outWmaProfile));
    job.sampleRate = static_cast<std::uint32_t>(format.sampleRate);
    job.channels = static_cast<std::uint16_t>(format.channels);
    job.bitsPerSample = static_cast<std::uint16_t>(format.bitsPerSample);
    job.targetType = static_cast<std::uint16_t>(batch_.target);
    job.marker = 1;
    job.options = jobOptionsFor();
    job.normalizeLoudness =
        normalizeLufs_ ? static_cast<std::uint16_t>(std::lround(-*normalizeLufs_ * 10)) : 0;
    return job;
}

void JobPreparation::takeSongOf(const std::string& source) {
    taken_.add(source);
    // A track's files are its sheet and every image of its disc: no target may replace them.
    if (const auto& ref = refOf(source)) {
        taken_.add(ref->disc.string());
        trackOf(source);
        for (const auto& track : discs_.at(ref->disc).tracks) {
            taken_.add(track.image.string());
        }
    }
}

AudioFormat JobPreparation::beginBatch(TargetType target, const SongLists& lists) {
    const SongRows& list = lists.shownList();
    batch_ = PreparedBatch{};
    chineseTexts_ = lists.chineseTexts();
    refs_.clear();
    discs_.clear();
    batch_.target = target;
    batchPattern_ = patternFor(target);
    const auto entries = formatTable(target);
    const int index =
        std::clamp(preferences_.formatIndex(target), 0, static_cast<int>(entries.size()) - 1);
    batch_.outputFolder = chooseOutputFolder(target);
    batch_.targetPaths.resize(static_cast<std::size_t>(list.rowCount()));
    const platform::Mount* outputDrive = mounts_.driveOf(batch_.outputFolder);
    taken_ = platform::FileIdentities(outputDrive != nullptr &&
                                      platform::caseBlindFileSystem(outputDrive->fileSystemType));
    for (int row = 0; row < list.rowCount(); ++row) {
        takeSongOf(list.songPath(row));
    }
    return parseFormat(target, entries[static_cast<std::size_t>(index)]);
}

int JobPreparation::PrepareJobs(int command, SongLists& lists) {
    SongRows& list = lists.shownList();
    const TargetCommand* targetInfo = targetForCommand(command);
    if (list.rowCount() == 0 || targetInfo == nullptr) {
        return 0;
    }
    lists.beginBatch(list);
    const AudioFormat format = beginBatch(targetInfo->target, lists);
    std::vector<double> seconds(static_cast<std::size_t>(list.rowCount()), 0.0);

    for (int row = 0; row < list.rowCount(); ++row) {
        const std::string source = list.songPath(row);
        lists.setProgressAt(row, 0);
        lists.SetSongProgress(source, kProgressWaiting);
        const TargetName name = nameFor(source, targetInfo->extension);

        const auto skip = [&](const char* reason) {
            batch_.skipped.push_back({row, source, reason});
            lists.SetSongProgress(source, kProgressFailed);
            list.setReason(row, reason);
        };
        if (!staysInside(name.relativePath())) {
            skip("its target would lie outside the output folder");
            continue;
        }
        const std::string target = distinctTarget(name);
        if (source.size() >= CONVERT_JOB_PATH_SIZE || target.size() >= CONVERT_JOB_PATH_SIZE) {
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
        ConvertJob job = jobFor(source, target, format);
        job.row = static_cast<std::uint16_t>(row);
        copyField(job.tagText, sizeof job.tagText, tagText(batch_.target, lists, row));
        const auto drive = mounts_.driveType(source);
        (drive == platform::DriveType::Network || drive == platform::DriveType::CdRom ? serial_
                                                                                      : pool_)
            .Push(job);
        seconds[static_cast<std::size_t>(row)] = estimatedSeconds(list, row);
    }
    // Longest first, so the batch does not end on one core finishing a long song alone.
    pool_.orderLargestFirst(
        [&](const ConvertJob& job) { return seconds[static_cast<std::size_t>(job.row)]; });
    return 1;
}

}  // namespace sonoxa
