#include "sonoxa/app/BatchConversion.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/fs/MountTable.h"
#include "sonoxa/app/BatchProgressView.h"
#include "sonoxa/convert/AlbumBuild.h"
#include "sonoxa/convert/AlbumJobs.h"
#include "sonoxa/convert/ConversionWorkers.h"
#include "sonoxa/convert/EngineServers.h"
#include "sonoxa/convert/JobPreparation.h"
#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/plugins/SupportedAudioFiles.h"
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

}  // namespace

BatchConversion::BatchConversion(fs::path appFolder, Preferences preferences, std::ostream& out,
                                 bool terminal, const volatile std::sig_atomic_t& stopRequested)
    : appFolder_(std::move(appFolder)),
      preferences_(std::move(preferences)),
      out_(out),
      terminal_(terminal),
      stopRequested_(stopRequested) {}

BatchConversion::~BatchConversion() {
    SetXevoReportSink(nullptr, nullptr);
}

int BatchConversion::Run(const BatchOptions& options) {
    Preferences preferences = preferences_;
    if (options.formatIndex) {
        preferences.formatIndex(options.target) = *options.formatIndex;
    }
    if (options.outFolder) {
        const std::string folder = fs::absolute(*options.outFolder).lexically_normal().string();
        for (const auto& each : targetCommands()) {
            preferences.outputFolder(each.target) = folder;
        }
    }
    if (options.jobs) {
        preferences.multiThreadNum = *options.jobs;
    }

    PluginTable plugins;
    plugins.EnumeratePlugins(appFolder_);
    SongLists lists(plugins, [](int) {});
    lists_ = &lists;
    addSongs(lists, plugins, options.files);

    JobQueue pool;
    JobQueue serial;
    const auto mounts = platform::MountTable::current();
    JobPreparation preparation(preferences, appFolder_, mounts, pool, serial);
    ConversionWorkers workers(pool, serial, *this, TerminateEngineServers);
    SetXevoReportSink(&BatchConversion::engineReport, this);

    lists.DeselectAll(lists.songList());
    if (preparation.PrepareJobs(options.command, lists) != 0) {
        out_ << "Converting " << lists.songList().rowCount() << " file(s) to "
             << TargetName(options.target) << " in " << preparation.batch().outputFolder.string()
             << "\n";
    }
    workers.PendingJobs.store(pool.Count() + serial.Count());
    converting_.store(workers.PendingJobs.load() > 0);
    bool engineMissing = false;
    if (converting_.load() && workers.StartWorkers(preferences.multiThreadNum) == 0) {
        converting_.store(false);
        engineMissing = true;
    }

    BatchProgressView view(out_, terminal_);
    while (converting_.load()) {
        calls_.pumpUntil([&] { return workers.PendingJobs.load() == 0 || stopRequested_ != 0; },
                         std::chrono::steady_clock::now() + kTimerPeriod);
        for (int row = 0; row < lists.songList().rowCount(); ++row) {
            lists.ShowSongProgress(row);
        }
        view.show(snapshot(lists));
        if (stopRequested_ != 0) {
            converting_.store(false);
            workers.StopConversion();
            stopped_ = true;
        } else if (workers.PendingJobs.load() == 0) {
            converting_.store(false);
            workers.ResetEngineTable();
        } else if (workers.RunningWorkers() == 0) {
            // No engine could be made or started, so nothing will take the queued jobs.
            converting_.store(false);
            engineMissing = true;
        }
    }
    workers.ShutdownConversion();
    calls_.pumpPending();
    SetXevoReportSink(nullptr, nullptr);
    view.finish(snapshot(lists));

    for (const auto& skipped : preparation.batch().skipped) {
        whyFailed_.emplace(skipped.sourcePath, skipped.reason);
    }
    int result = summarize(lists, engineMissing);
    if (options.album) {
        result =
            std::max(result, packAlbum(lists, preparation.batch(), *options.album, result == 0));
    }
    lists_ = nullptr;
    return result;
}

int BatchConversion::packAlbum(const SongLists& lists, const PreparedBatch& batch,
                               const std::string& album, bool allConverted) {
    if (!allConverted) {
        out_ << "No album: not every song was converted.\n";
        return 1;
    }
    const fs::path output = fs::absolute(album).lexically_normal();
    AlbumBuild build;
    if (!build.start(MakeAlbumJob(lists.songList(), batch, appFolder_, output))) {
        out_ << "No album: its build could not be started.\n";
        return 1;
    }
    std::optional<AlbumOutcome> outcome;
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

int BatchConversion::summarize(const SongLists& lists, bool engineMissing) {
    const char* why = stopped_        ? "the batch was stopped"
                      : engineMissing ? "the conversion engine could not be started"
                                      : "not converted";
    std::vector<std::string> failures;
    const SongRows& list = lists.songList();
    for (int row = 0; row < list.rowCount(); ++row) {
        if (lists.SongProgress(row) != 100) {
            const auto reason = whyFailed_.find(list.songPath(row));
            failures.push_back(list.songPath(row) + ": " +
                               (reason != whyFailed_.end() ? reason->second : why));
        }
    }
    failures.insert(failures.end(), refused_.begin(), refused_.end());
    if (!failures.empty()) {
        out_ << "Failed:\n";
    }
    for (const auto& failure : failures) {
        out_ << "  " << failure << "\n";
    }
    const std::size_t given = static_cast<std::size_t>(list.rowCount()) + refused_.size();
    out_ << given - failures.size() << " of " << given << " file(s) converted\n";
    return failures.empty() && !stopped_ ? 0 : 1;
}

void BatchConversion::addSongs(SongLists& lists, const PluginTable& plugins,
                               const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments) {
        const fs::path path = fs::absolute(argument).lexically_normal();
        std::error_code error;
        if (!fs::is_directory(path, error)) {
            addOne(lists, plugins, path);
            continue;
        }
        // A folder gives its files that some decoder reads, in name order.
        std::vector<fs::path> files;
        for (fs::directory_iterator it(path, error), end; !error && it != end;
             it.increment(error)) {
            if (IsSupportedAudioFile(plugins, it->path().c_str())) {
                files.push_back(it->path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            addOne(lists, plugins, file);
        }
    }
}

void BatchConversion::addOne(SongLists& lists, const PluginTable& plugins, const fs::path& file) {
    if (listed_.contains(file.string())) {
        return;  // named twice: converted once
    }
    if (lists.AddSong(file.string()) == 1) {
        listed_.insert(file.string());
        return;
    }
    std::error_code error;
    std::string why = "cannot be listed";
    const std::string extension = file.extension().string();
    if (!fs::exists(file, error)) {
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
    refused_.push_back(file.string() + ": " + why);
}

void BatchConversion::reportProgress(const std::string& sourcePath, int value) {
    calls_.call([&] { lists_->ReportProgress(4, sourcePath, value); });
}

void BatchConversion::selectRow(int row, bool selected) {
    calls_.call([&] { lists_->SelectBatchRow(row, selected); });
}

void BatchConversion::batchEnded() {
    calls_.post([this] {
        // The batch ends when every job is done, which also waits for the serial worker.
        if (lists_ != nullptr) {
            lists_->DeselectAll(lists_->shownList());
        }
    });
}

void BatchConversion::waitPumping(const std::function<bool()>& done,
                                  std::chrono::milliseconds timeout) {
    calls_.pumpUntil(done, std::chrono::steady_clock::now() + timeout);
}

void BatchConversion::engineReport(void* context, const XevoCopyData* message) {
    if (context == nullptr || message == nullptr || message->lpData == nullptr) {
        return;
    }
    auto& self = *static_cast<BatchConversion*>(context);
    self.calls_.call([&] { self.OnCopyData(*message); });
}

void BatchConversion::OnCopyData(const XevoCopyData& message) {
    const auto* data = static_cast<const char*>(message.lpData);
    if (message.dwData == XEVO_REPORT_PROGRESS && converting_.load()) {
        lists_->SetSongProgress(data, static_cast<int>(message.cbData));
    } else if (message.dwData == XEVO_REPORT_FAILURE) {
        const std::size_t pathLength = strnlen(data, message.cbData);
        std::string reason;
        if (pathLength < message.cbData) {
            reason.assign(data + pathLength + 1,
                          strnlen(data + pathLength + 1, message.cbData - pathLength - 1));
        }
        whyFailed_[std::string(data, pathLength)] = reason;
    }
}

}  // namespace sonoxa
