/*
 * Carries a command-line batch from its options to an exit code. run() lays the options over the
 * saved preferences, lists the songs, prepares the jobs and settles where the report and album go
 * before a worker starts. The calling thread then polls: it pumps calls posted to it, redraws the
 * progress and looks at the stop flag, until followBatch() clears converting_. What became of each
 * song is gathered in a SongRecord, and from these records come the summary, the exit code and the
 * report, with the album packed in between.
 */
#include "sonoxa/app/BatchConversion.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <system_error>
#include <thread>

#include "common/cue/CueDisc.h"
#include "platform/fs/FileContents.h"
#include "platform/fs/MountTable.h"
#include "platform/text/ChineseLocale.h"
#include "sonoxa/app/BatchProgressView.h"
#include "sonoxa/app/BatchSideOutputs.h"
#include "sonoxa/app/BatchSongs.h"
#include "sonoxa/convert/AlbumBuild.h"
#include "sonoxa/convert/AlbumJobs.h"
#include "sonoxa/convert/BatchRun.h"
#include "sonoxa/convert/EngineServers.h"
#include "sonoxa/convert/JobPreparation.h"
#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/plugins/SupportedAudioFiles.h"
#include "sonoxa/songs/ProgressValues.h"
#include "sonoxa/songs/SongDetailsPool.h"
#include "sonoxa/songs/SongLists.h"

namespace sonoxa {

namespace fs = std::filesystem;

namespace {

constexpr auto kTimerPeriod = std::chrono::milliseconds(100);

std::vector<FileProgress> snapshot(const SongLists& lists) {
    std::vector<FileProgress> files;
    const SongRows& list = lists.songList();
    for (int row = 0; row < list.rowCount(); ++row) {
        files.push_back({list.text(row, songcol::kName), lists.SongProgress(row)});
    }
    return files;
}

// Texts that are not UTF-8 (a cue sheet's) are read as the locale's character set says: GBK
// under a Simplified Chinese one, as the window reads them in its Chinese interface.
bool chineseCharacterLocale() {
    // The first variable that is set and not empty decides alone, in the order POSIX gives them:
    // with LC_ALL=C, a LANG of zh_CN is not looked at. An empty value counts as unset.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return platform::isSimplifiedChineseLocale(value);
        }
    }
    return false;
}

}  // namespace

// `out` and `stopRequested` are kept as references, so both must outlive this object.
BatchConversion::BatchConversion(fs::path appFolder, Preferences preferences, std::ostream& out,
                                 bool terminal, bool colour,
                                 const volatile std::sig_atomic_t& stopRequested)
    : appFolder_(std::move(appFolder)),
      preferences_(std::move(preferences)),
      out_(out),
      terminal_(terminal),
      colour_(colour),
      stopRequested_(stopRequested) {}

Preferences BatchConversion::preferencesFor(const BatchOptions& options) const {
    Preferences preferences = preferences_;
    if (options.formatIndex) {
        preferences.formatIndex(options.target) = *options.formatIndex;
    }
    if (options.outFolder) {
        // Made absolute against the working directory, with dots resolved in the text alone:
        // "../out" given in /music/in becomes /music/out. It is set for every target in the table,
        // not just the chosen one.
        const std::string folder = fs::absolute(*options.outFolder).lexically_normal().string();
        for (const auto& each : targetCommands()) {
            preferences.outputFolder(each.target) = folder;
        }
    }
    if (options.quality) {
        // Null means the target has no scaled settings; the number then goes to mp3Vbr, which
        // emplace() creates first, as it may hold nothing.
        TargetSettings* scaled = preferences.scaledSettings(options.target);
        (scaled != nullptr ? scaled->quality : preferences.mp3Vbr.emplace()) = *options.quality;
    }
    if (options.jobs) {
        preferences.multiThreadNum = *options.jobs;
    }
    if (options.existing) {
        preferences.existingTarget = *options.existing;
    }
    if (options.replayGain) {
        preferences.replayGain = *options.replayGain;
    }
    return preferences;
}

// listed_, refused_ and stopped_ are filled here and never reset, so one object serves one batch.
int BatchConversion::run(const BatchOptions& options) {
    const Preferences preferences = preferencesFor(options);
    // The song check given to `run` below holds references to plugins and songChecks. Both are
    // declared before it and so are destroyed after it; keep that order.
    PluginTable plugins;
    plugins.EnumeratePlugins(appFolder_);
    // Songs are listed without opening; each job's song is opened as it runs, so a re-run
    // whose targets are all kept opens none.
    SongLists lists(plugins, [](int) {});
    SongDetailsPool songChecks({});
    lists.setChineseTexts(chineseCharacterLocale());
    // The batch's end callback reaches the list through this pointer. It is set back to null on
    // both ways out, because `lists` dies with this call while calls_ lives on.
    lists_ = &lists;
    BatchSongs songs = collectBatchSongs(plugins, options.files, options.recursive);
    for (const auto& file : songs.files) {
        addOne(lists, plugins, file);
    }

    const auto mounts = platform::MountTable::current();
    BatchRun run(preferences, appFolder_, mounts, calls_, converting_, [this] {
        // The batch ends when every job is done, which also waits for the serial worker.
        if (lists_ != nullptr) {
            lists_->DeselectAll(lists_->shownList());
        }
    });
    run.setSongCheck(
        [&](const std::string& path) { return refusalOfSong(plugins, songChecks, path); });
    // These settings belong before prepare(), which works out the target paths. Only the
    // subfolders are moved out of `songs`; its files are still needed for the clash check below.
    run.preparation().setSubfolders(std::move(songs.subfolders));
    run.preparation().setNamePattern(options.name);
    run.preparation().setJobOptions(options.verify ? CONVERT_JOB_VERIFY : 0);
    run.preparation().setNormalizeLufs(options.normalizeLufs);

    lists.DeselectAll(lists.songList());
    const int prepared = run.prepare(options.command, lists);
    const PreparedBatch& batch = run.batch();
    // Needs the target paths, hence after prepare(), and comes before convertQueued(), so that a
    // clash ends the batch with no job started.
    const auto placed = placeSideOutputs(options.report, options.album, preferences.existingTarget,
                                         songs.files, batch.targetPaths);
    if (const auto* clash = std::get_if<std::string>(&placed)) {
        std::cerr << "Sonoxa: " << *clash << ": nothing was converted\n";
        lists_ = nullptr;
        return kBatchUsageError;
    }
    if (prepared != 0 && !options.quiet) {
        out_ << "Converting " << lists.songList().rowCount() << " file(s) to "
             << targetName(options.target) << " in " << batch.outputFolder.string() << "\n";
    }
    const bool engineMissing = convertQueued(run, lists, preferences.multiThreadNum, options.quiet);
    // stopped_ is set only by followBatch(), so a signal that arrives after its last look shows in
    // stopRequested_ alone. Both are asked here and for the exit code.
    if (!stopped_ && stopRequested_ == 0) {
        tagLoudness(run, preferences.replayGain);
    }
    const int result = finishOutputs(options, std::get<SideOutputs>(placed), lists, run,
                                     songRecords(lists, run, engineMissing));
    lists_ = nullptr;
    return stopped_ || stopRequested_ != 0 ? kBatchStopped : result;
}

// A failure is printed and goes no further: the exit code does not change for it.
void BatchConversion::tagLoudness(const BatchRun& run, ReplayGain mode) {
    for (const auto& failure : run.tagLoudness(mode)) {
        out_ << "No loudness tags in "
             << run.batch().targetPaths[static_cast<std::size_t>(failure.row)] << ": "
             << failure.reason << "\n";
    }
}

bool BatchConversion::convertQueued(BatchRun& run, SongLists& lists, int workers, bool quiet) {
    // Set before start(), because the run shares this flag. With nothing queued, as when every
    // target is kept, the loop is skipped and the code goes straight to finish().
    converting_.store(run.queuedJobs() > 0);
    bool engineMissing = false;
    if (converting_.load() && !run.start(workers)) {
        converting_.store(false);
        engineMissing = true;
    }
    // A quiet batch draws into a stream that is thrown away, so the loop is the same for both
    // cases.
    std::ostringstream nowhere;
    BatchProgressView view(quiet ? nowhere : out_, terminal_ && !quiet, colour_);
    while (converting_.load()) {
        // Returns early once no job is pending or a stop is asked for, otherwise after 100 ms, so
        // the bars move even when no call arrives.
        calls_.pumpUntil([&] { return run.pendingJobs() == 0 || stopRequested_ != 0; },
                         std::chrono::steady_clock::now() + kTimerPeriod);
        for (int row = 0; row < lists.songList().rowCount(); ++row) {
            lists.ShowSongProgress(row);
        }
        view.show(snapshot(lists));
        followBatch(run, engineMissing);
    }
    // finish() comes before the last pump, so calls posted up to its end still run and the final
    // picture of the list includes them.
    run.finish();
    calls_.pumpPending();
    view.finish(snapshot(lists));
    return engineMissing;
}

void BatchConversion::followBatch(BatchRun& run, bool& engineMissing) {
    // The order of the tests matters. A stop seen in the same tick as the last job's end counts as
    // a stop. No running workers is a fault only while jobs are pending, so the normal end must be
    // ruled out first.
    if (stopRequested_ != 0) {
        converting_.store(false);
        run.stop();
        stopped_ = true;
    } else if (run.pendingJobs() == 0) {
        converting_.store(false);
        run.ResetEngineTable();
    } else if (run.runningWorkers() == 0) {
        // No engine could be made or started, so nothing will take the queued jobs.
        converting_.store(false);
        engineMissing = true;
    }
}

int BatchConversion::finishOutputs(const BatchOptions& options, const SideOutputs& sideOutputs,
                                   const SongLists& lists, const BatchRun& run,
                                   const std::vector<SongRecord>& records) {
    // The summary goes first because its code decides whether an album may be packed. The larger
    // code wins: converted songs (0) with a failed album (1) give 1. The report is written even
    // after a stop.
    int result = summarize(records, options.quiet);
    if (sideOutputs.album && !stopped_) {
        result = std::max(
            result, packAlbum(lists, run.batch(), *sideOutputs.album, result == kBatchConverted));
    }
    if (options.report) {
        writeReport(sideOutputs.report, options, run.batch(), records);
    }
    return result;
}

std::vector<SongRecord> BatchConversion::songRecords(const SongLists& lists, const BatchRun& run,
                                                     bool engineMissing) const {
    const PreparedBatch& batch = run.batch();
    // Used for songs without a reason of their own; a stop takes precedence over a missing engine.
    const char* why = stopped_        ? "the batch was stopped"
                      : engineMissing ? "the conversion engine could not be started"
                                      : "not converted";
    std::vector<SongRecord> songs;
    const SongRows& list = lists.songList();
    for (int row = 0; row < list.rowCount(); ++row) {
        SongRecord song;
        song.source = list.songPath(row);
        song.inputBytes = cue::songBytes(song.source);
        const auto index = static_cast<std::size_t>(row);
        if (index < batch.targetPaths.size() && !batch.targetPaths[index].empty()) {
            song.target = batch.targetPaths[index];
        }
        const JobRecord& job = run.record(row);
        if (job.state == JobState::AlreadyConverted) {
            song.outcome = SongOutcome::Skipped;
            song.reason = "already converted";
        } else if (job.state == JobState::Converted) {
            song.outcome = SongOutcome::Converted;
        } else {
            // Tells a song's own failure from one the stop caused. In a stopped batch, a job that
            // failed before the stop stays Failed with its reason, while one cut short or never
            // begun becomes Stopped. Without a stop, both are Failed.
            const bool failedItself =
                (!job.reason.empty() || job.state == JobState::Failed) && !job.endedByTheStop;
            song.outcome = stopped_ && !failedItself ? SongOutcome::Stopped : SongOutcome::Failed;
            song.reason = !job.reason.empty() && failedItself ? job.reason : why;
        }
        if (song.outcome == SongOutcome::Converted || song.outcome == SongOutcome::Skipped) {
            // Relies on a converted or skipped row having a target path, set above from the batch.
            song.outputBytes = cue::songBytes(*song.target);
        }
        const JobSpan& span = job.span;
        // A job that never ran, or whose times are out of order, keeps the record's default
        // duration.
        if (span.start && span.end && *span.end >= *span.start) {
            song.seconds = std::chrono::duration<double>(*span.end - *span.start).count();
        }
        songs.push_back(std::move(song));
    }
    // Refused files have no row in the list. Added here as failures, they count in the summary's
    // total and turn the exit code to failed.
    for (const auto& [file, reason] : refused_) {
        songs.push_back(
            {file, std::nullopt, SongOutcome::Failed, reason, 0, cue::songBytes(file), 0});
    }
    return songs;
}

void BatchConversion::writeReport(const std::optional<SideOutput>& where,
                                  const BatchOptions& options, const PreparedBatch& batch,
                                  const std::vector<SongRecord>& songs) {
    // The target as --convert names it: ALAC and AAC share their extension.
    const auto named =
        std::find_if(targetCommands().begin(), targetCommands().end(),
                     [&](const auto& each) { return each.target == options.target; });
    // `named` is used without a test: the target was picked from this same table when the options
    // were parsed.
    const std::string json =
        batchReportJson(named->name, batch.outputFolder.string(), stopped_, songs);
    if (!where) {
        std::cout << json << std::flush;
    } else if (where->keepExisting) {
        out_ << "No report: " << where->path.string() << " is there and kept\n";
    } else if (!platform::replaceFileContents(where->path, json)) {
        out_ << "The report could not be written to " << where->path.string() << "\n";
    }
}

int BatchConversion::packAlbum(const SongLists& lists, const PreparedBatch& batch,
                               const SideOutput& album, bool allConverted) {
    // Skipped songs do not prevent an album, since summarize() reports success when nothing
    // failed.
    if (!allConverted) {
        out_ << "No album: not every song was converted.\n";
        return 1;
    }
    if (album.keepExisting) {
        out_ << "Album kept: " << album.path.string() << "\n";
        return 0;
    }
    const fs::path& output = album.path;
    AlbumBuild build;
    if (!build.start(makeAlbumJob(lists.songList(), batch, appFolder_, output))) {
        out_ << "No album: its build could not be started.\n";
        return 1;
    }
    std::optional<AlbumOutcome> outcome;
    // The build is polled rather than joined, so a stop is noticed within about 100 ms. The 1
    // returned then is replaced by kBatchStopped in run().
    while (!(outcome = build.poll())) {
        if (stopRequested_ != 0) {
            build.stopAndJoin();
            out_ << "No album: the batch was stopped.\n";
            return 1;
        }
        std::this_thread::sleep_for(kTimerPeriod);
    }
    using Result = AlbumOutcome::Result;
    switch (outcome->result) {
        case Result::Built:
            out_ << "Album: " << output.string() << "\n";
            return 0;
        case Result::SongMissing:
            out_ << "No album: Music file not found! " << outcome->detail << "\n";
            return 1;
        case Result::PlayerFileMissing:
            out_ << "No album: File don't found: " << outcome->detail << "\n";
            return 1;
        case Result::Failed:
        case Result::Stopped:
            break;
    }
    out_ << "No album: " << outcome->detail << "\n";
    return 1;
}

int BatchConversion::summarize(const std::vector<SongRecord>& songs, bool quiet) {
    std::size_t converted = 0;
    std::size_t skipped = 0;
    std::vector<const SongRecord*> failures;
    // With five songs, three converted, one skipped and one failed, this prints "3 of 5 file(s)
    // converted, 1 already converted" and returns kBatchFailed. Quiet drops the count only when
    // nothing failed.
    for (const auto& song : songs) {
        converted += song.outcome == SongOutcome::Converted ? 1 : 0;
        skipped += song.outcome == SongOutcome::Skipped ? 1 : 0;
        if (song.outcome == SongOutcome::Failed || song.outcome == SongOutcome::Stopped) {
            failures.push_back(&song);
        }
    }
    if (!failures.empty()) {
        out_ << "Failed:\n";
    }
    for (const auto* failure : failures) {
        out_ << "  " << failure->source << ": " << failure->reason << "\n";
    }
    if (!quiet || !failures.empty()) {
        out_ << converted << " of " << songs.size() << " file(s) converted";
        if (skipped > 0) {
            out_ << ", " << skipped << " already converted";
        }
        out_ << "\n";
    }
    return failures.empty() && !stopped_ ? kBatchConverted : kBatchFailed;
}

void BatchConversion::addOne(SongLists& lists, const PluginTable& plugins, const fs::path& file) {
    // Paths are compared as text. Only listed ones are remembered, so a refused file named twice
    // is reported twice.
    if (listed_.contains(file.string())) {
        return;  // named twice: converted once
    }
    if (lists.AddSong(file.string()) == 1) {
        listed_.insert(file.string());
        return;
    }
    std::error_code error;
    std::string why = "cannot be listed";
    // Includes the dot: "song." yields "." and counts as having no extension, and the decoder
    // lookup below skips the first character.
    const std::string extension = file.extension().string();
    // From the most specific cause to the most general. file_size() returns a huge value on
    // failure, not 0, so an unreadable file passes the empty test and is caught by the error
    // branch after it.
    if (!lists.cueRefusal().empty()) {
        why = lists.cueRefusal();
    } else if (!fs::exists(file, error)) {
        why = "no such file";
    } else if (extension.size() < 2) {
        why = "no extension to choose a decoder by";
    } else if (plugins.FindPluginByExt(extension.c_str() + 1) == nullptr) {
        why = "no decoder reads " + extension + " files";
    } else if (fs::file_size(file, error) == 0 && !error) {
        why = "the file is empty";
    } else if (error) {
        why = "cannot be read: " + error.message();
    }
    refused_.emplace_back(file.string(), why);
}

}  // namespace sonoxa
