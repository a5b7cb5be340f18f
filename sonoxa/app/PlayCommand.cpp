/*
 * Plays songs one after the other from the command line. playSongs loads the decoders and the
 * sound output, starts each file in the preview player, and waits until the player's end callback
 * or a stop request comes. The callback runs on the output's thread, so `ended` is shared under
 * the mutex and cleared before each start. A song that cannot start is reported with a reason and
 * counted, and the next one still gets its turn.
 */
#include "sonoxa/app/PlayCommand.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/TerminalProgress.h"
#include "platform/fs/InstalledLayout.h"
#include "sonoxa/playback/PreviewPlayer.h"
#include "sonoxa/plugins/PluginTable.h"

namespace sonoxa {

namespace {

// A signal handler can set a flag but must not notify a condition variable, so the wait wakes at
// this pace to look at the flag and redraw the progress.
constexpr auto kTick = std::chrono::milliseconds(100);

// Why a song did not start, for the line that says so.
std::string whyNot(const PluginTable& plugins, const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return "no such file";
    }
    const std::string extension = songExtension(file.string());
    // Asked before the decoder lookup, so that these types get the preview's own rule as the
    // reason even when a decoder reads them.
    if (neverPreviewed(extension)) {
        return "the preview never plays wma, wmv, asf or avi";
    }
    if (extension.empty() || plugins.FindPluginByExt(extension.c_str()) == nullptr) {
        return "no decoder reads this type";
    }
    return "its sound cannot be read";
}

}  // namespace

// "--play" without files gives an empty list, which is not the same as nothing: the command was
// still asked for.
std::optional<std::vector<std::string>> parsePlayArguments(
    const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front() != "--play") {
        return std::nullopt;
    }
    return std::vector<std::string>(arguments.begin() + 1, arguments.end());
}

int playSongs(const std::filesystem::path& appFolder, const std::vector<std::string>& files,
              std::ostream& out, bool terminal, const volatile std::sig_atomic_t& stopRequested) {
    PluginTable plugins;
    plugins.EnumeratePlugins(appFolder);
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;  // guarded by mutex: the end comes on the output's thread
    // Declared after the table, the mutex and the flag that its callbacks refer to, so it is
    // destroyed before them.
    PreviewPlayer player(
        [&plugins](const std::string& extension) {
            return plugins.FindPluginByExt(extension.c_str());
        },
        [&] {
            const std::lock_guard lock(mutex);
            ended = true;
            changed.notify_all();
        });
    if (!player.LoadOutputLibrary(appFolder / platform::layout::kPluginFolder /
                                  platform::layout::kOutputLibrary)) {
        out << "The sound output cannot be loaded.\n";
        return 1;
    }
    int failures = 0;
    for (const auto& name : files) {
        const std::filesystem::path file = std::filesystem::absolute(name);
        {
            const std::lock_guard lock(mutex);
            // Must come before PlaySong: a very short song may end before the wait below begins,
            // and clearing the flag later would lose that end.
            ended = false;
        }
        if (!player.PlaySong(file.string())) {
            out << "cannot play " << name << ": " << whyNot(plugins, file) << "\n";
            ++failures;
            continue;
        }
        platform::TerminalProgress progress(out, terminal);
        progress.start(file.filename().string());
        std::unique_lock lock(mutex);
        // The flag is tested before each wait, so an end that has already come is not waited for,
        // and a wake-up without cause just goes round again.
        while (!ended && stopRequested == 0) {
            changed.wait_for(lock, kTick);
            progress.progress(player.GetPercent() / 100.0);
        }
        // The end callback takes this mutex too, so it is released before the player is called
        // again.
        lock.unlock();
        progress.end();
        if (stopRequested != 0) {
            player.StopSong();
            out << "Stopped.\n";
            return 1;
        }
    }
    player.StopSong();
    return failures == 0 ? 0 : 1;
}

}  // namespace sonoxa
