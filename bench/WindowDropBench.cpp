// Drops 10 000 songs onto the converter's window (offscreen) and prints how long the add took,
// songs per second, the longest the event loop stood still meanwhile, and a Size sort's time.
//   window_drop_bench [COUNT]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media/WavFile.h"
#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/songs/SongLists.h"

namespace fs = std::filesystem;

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
    fs::remove_all(scratch);
    return rows == std::min(count, sonoxa::SongLists::kMaxRows) ? 0 : 1;
}
