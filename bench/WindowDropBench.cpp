// Drops 10 000 songs onto the converter's window (offscreen) and prints how long the add took,
// songs per second, when every bit rate was there, the longest the event loop stood still
// meanwhile and a Size sort's time; then how long ffprobe takes to probe the same files, two
// processes at a time as `xargs -P 2` runs them, and the ratio.
//   window_drop_bench [COUNT]
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/WavFile.h"
#include "platform/process/Process.h"
#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/songs/SongLists.h"

namespace fs = std::filesystem;

namespace {

bool anyPending(const sonoxa::SongRows& list) {
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.details(row) == sonoxa::RowDetails::Pending) {
            return true;
        }
    }
    return false;
}

// Turns the event loop until every row's decoder was read.
void waitForDetails(const sonoxa::SongRows& list) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (!anyPending(list)) {
            loop.quit();
        }
    });
    check.start(5);
    loop.exec();
}

fs::path onPath(const char* program) {
    std::istringstream folders(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (access((fs::path(folder) / program).c_str(), X_OK) == 0) {
            return fs::path(folder) / program;
        }
    }
    return {};
}

// ffprobe's bit rate of every file, one process a file, two at a time; the seconds it took.
double ffprobeSeconds(const fs::path& ffprobe, const std::vector<std::string>& files) {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const auto probe = [&](std::size_t first) {
        for (std::size_t at = first; at < files.size(); at += 2) {
            const int pid = platform::startRedirected(
                {ffprobe,
                 {"-v", "error", "-show_entries", "format=bit_rate", "-of", "csv=p=0", files[at]},
                 {}},
                {-1, nowhere, -1});
            platform::waitForStatus(pid);
        }
    };
    const auto start = std::chrono::steady_clock::now();
    std::thread other(probe, 1);
    probe(0);
    other.join();
    close(nowhere);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const fs::path scratch = fs::temp_directory_path() / "sonoxa-window-drop-bench";
    fs::remove_all(scratch);
    fs::create_directories(scratch / "home");
    setenv("HOME", (scratch / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch / "home" / ".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch / "home" / ".config").c_str(), 1);
    const fs::path app = scratch / "Dav2idi";
    fs::create_directories(app);
    fs::copy(fs::path(BENCH_APP_DIR) / "Dav2idi", app, fs::copy_options::recursive);

    // Songs of different sizes, so the Size sort has work to do.
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        const fs::path file = scratch / "songs" / ("song" + std::to_string(i) + ".wav");
        fs::create_directories(file.parent_path());
        platform::media::WavWriter writer(file, {8000, 1, 16});
        writer.write(
            std::vector<std::uint8_t>(static_cast<std::size_t>(2 + 2 * ((i * 7919) % 2000))));
        writer.finish();
        files.push_back(file.string());
    }

    sonoxa::gui::SkinnedWindow window({app, app / "sonoxa.ini", scratch / "system"}, {});
    window.create({});
    window.show();

    // The event loop's heartbeat: the longest gap between two of its ticks is the worst stall.
    QElapsedTimer beat;
    qint64 longestStall = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout,
                     [&] { longestStall = std::max(longestStall, beat.restart()); });
    QElapsedTimer took;
    took.start();
    beat.start();
    heartbeat.start();
    window.logic().OnDrop(files);
    window.logic().runQueuedAdds();
    const double addSeconds = static_cast<double>(took.nsecsElapsed()) / 1e9;
    waitForDetails(window.logic().lists().songList());
    const double detailsSeconds = static_cast<double>(took.nsecsElapsed()) / 1e9;
    heartbeat.stop();
    longestStall = std::max(longestStall, beat.elapsed());
    const int rows = window.logic().lists().songList().rowCount();

    took.restart();
    window.logic().OnColumnClick(3);
    const double sortMs = static_cast<double>(took.nsecsElapsed()) / 1e6;

    std::printf("songs added            %d of %d\n", rows, count);
    std::printf("add time               %.2f s\n", addSeconds);
    std::printf("songs per second       %.0f\n", rows / addSeconds);
    std::printf("longest event-loop stall %lld ms (aim: under 100)\n",
                static_cast<long long>(longestStall));
    std::printf("Size sort              %.1f ms\n", sortMs);
    std::printf("bit rates all present  %.2f s after the drop\n", detailsSeconds);
    if (const fs::path ffprobe = onPath("ffprobe"); !ffprobe.empty()) {
        const double probeSeconds = ffprobeSeconds(ffprobe, files);
        std::printf("ffprobe, 2 at a time   %.2f s\n", probeSeconds);
        std::printf("ratio ours / ffprobe   %.3f (aim: at most 1)\n",
                    detailsSeconds / probeSeconds);
    }
    fs::remove_all(scratch);
    return rows == std::min(count, sonoxa::SongLists::kMaxRows) ? 0 : 1;
}
