#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/cue/CueDisc.h"
#include "platform/fs/FileIdentities.h"
#include "platform/fs/MountTable.h"
#include "sonoxa/convert/JobQueue.h"
#include "sonoxa/convert/TargetNamePattern.h"
#include "sonoxa/settings/OutputFormats.h"
#include "sonoxa/settings/Preferences.h"

namespace sonoxa {

class SongLists;
class SongRows;

// A song of the batch that got no job, and why.
struct SkippedSong {
    int row = 0;
    std::string sourcePath;
    std::string reason;
};

// What one call of PrepareJobs decided, for the main window and the album output.
struct PreparedBatch {
    TargetType target = TargetType::Wav;
    std::filesystem::path outputFolder;
    // Per row of the list the batch was taken from; empty for a row that got no job.
    std::vector<std::string> targetPaths;
    std::vector<SkippedSong> skipped;
    // Rows whose whole target was there already and left as it was (ExistingTarget::Skip).
    std::vector<int> alreadyConverted;
};

// Turns the shown list into conversion jobs for one target. Runs on the GUI thread.
class JobPreparation {
  public:
    JobPreparation(const Preferences& preferences, std::filesystem::path appFolder,
                   const platform::MountTable& mounts, JobQueue& pool, JobQueue& serial);

    // command: one of targetCommands(). 0 when the shown list is empty, else 1.
    int PrepareJobs(int command, SongLists& lists);
    // Where a song's target goes below the output folder, by the song's path: a folder tree
    // given on the command line keeps its shape. Relative, without "..".
    void setSubfolders(std::map<std::string, std::filesystem::path> bySource) {
        subfolders_ = std::move(bySource);
    }
    // Targets named from their songs' tags by the pattern, below the output folder, instead of
    // after their sources (with the subfolder above as {folder}); nothing names them by the
    // target's stored pattern, else as before.
    void setNamePattern(std::optional<TargetNamePattern> pattern) {
        namePattern_ = std::move(pattern);
    }
    // The ConvertJob options (CONVERT_JOB_* bits) of every job prepared from now on.
    void setJobOptions(std::uint16_t options) { jobOptions_ = options; }
    // The loudness every job's sound is brought to (ConvertJob::normalizeLoudness), none to
    // leave it.
    void setNormalizeLufs(std::optional<double> lufs) { normalizeLufs_ = lufs; }
    const PreparedBatch& batch() const { return batch_; }

  private:
    std::filesystem::path chooseOutputFolder(TargetType target) const;
    std::string tagText(TargetType target, const SongLists& lists, int row) const;
    // The song's files, which no target may replace: a file, or a track's sheet and images.
    void takeSongOf(const std::string& source);
    // A new batch of the shown list to `target`: its folder, its songs taken, its format.
    AudioFormat beginBatch(TargetType target, const SongLists& lists);
    // How long a row's song plays, near enough to order jobs by: a track's span, else the
    // file's bytes over the bit rate listing found, or its container's length for a song
    // whose decoder has not read it.
    double estimatedSeconds(const SongRows& list, int row);
    // The record of one song's job, but for its row and texts.
    ConvertJob jobFor(const std::string& source, const std::string& target,
                      const AudioFormat& format) const;
    // What every job of the batch asks besides its song: the options set, how cue texts read,
    // and the loudness measure the preferences' ReplayGain needs.
    std::uint16_t jobOptionsFor() const;
    // The disc and track a source path names, asked of the file system once per batch.
    const std::optional<cue::CueTrackRef>& refOf(const std::string& source);
    // The track a source path names, from its disc opened once per batch; null for a file.
    const cue::DiscTrack* trackOf(const std::string& source);
    // Where the song's target goes below the output folder, before it is made distinct.
    TargetName nameFor(const std::string& source, const char* extension);
    // The pattern given, else the target's from the settings when it parses.
    std::optional<TargetNamePattern> patternFor(TargetType target) const;
    // The full path of a target by that name that is no other target and no song of the batch.
    std::string distinctTarget(const TargetName& name);
    // Whether a file of the song (a track's sheet and image) changed after `target` was written.
    bool songChangedAfter(const std::string& source, const cue::DiscTrack* track,
                          const std::string& target);
    // The target exists, whole and made from the song as it is now (written after the song
    // last changed, else as long as it), and the setting says to leave it.
    bool keepsExistingTarget(const std::string& source, const std::string& target);

    const Preferences& preferences_;
    std::filesystem::path appFolder_;
    const platform::MountTable& mounts_;
    JobQueue& pool_;
    JobQueue& serial_;
    PreparedBatch batch_;
    // The batch's songs and the targets given so far, however their paths are spelled.
    platform::FileIdentities taken_;
    std::map<std::string, std::filesystem::path> subfolders_;
    std::optional<TargetNamePattern> namePattern_;
    std::optional<TargetNamePattern> batchPattern_;  // the one this batch names by
    bool chineseTexts_ = false;
    std::map<std::filesystem::path, cue::CueDisc> discs_;  // the batch's, by sheet or image
    std::unordered_map<std::string, std::optional<cue::CueTrackRef>> refs_;  // by source
    std::uint16_t jobOptions_ = 0;
    std::optional<double> normalizeLufs_;
};

// A conversion target as the window's commands and the target files name it.
struct TargetCommand {
    int command;
    TargetType target;
    const char* name;  // as --convert takes it
    const char* extension;
};
std::span<const TargetCommand> targetCommands();
// The target of a command (50056 ... 50060, 51010 ... 51014); null for any other.
const TargetCommand* targetForCommand(int command);
// "mp3": the extension of the target's files; empty for no target.
std::string targetExtension(TargetType target);
// "MP3" for mp3, "VORBIS" for vorbis: the target as messages name it.
std::string targetName(TargetType target);

}  // namespace sonoxa
