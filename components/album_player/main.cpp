// Melbrix: the album player a self-playing album runs from the folder it was unpacked into.
// It plays the album once through; "--once" does so without a window and ends non-zero when a
// song could not be played, and so does a run without a display, save for the exit status.
#include <unistd.h>

#include <QApplication>
#include <QLocale>
#include <QMetaObject>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/abi/AlbumFormat.h"
#include "common/playback/PreviewPlayer.h"
#include "components/album_player/AlbumDecoders.h"
#include "components/album_player/AlbumDescription.h"
#include "components/album_player/AlbumMediaPlayer.h"
#include "components/album_player/AlbumPlayback.h"
#include "components/album_player/AlbumWindow.h"
#include "components/output/OutputDescriptor.h"
#include "platform/desktop/MprisService.h"
#include "platform/desktop/SessionBus.h"
#include "platform/fs/AppFolder.h"
#include "platform/process/Process.h"
#include "platform/text/ChineseLocale.h"
#include "platform/widgets/QtOwnTexts.h"

namespace {

// A description is a few lines per song; nothing larger is one.
constexpr std::streamsize kMaxDescriptionBytes = 4 << 20;

std::optional<melbrix::AlbumSongs> readDescription(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(kMaxDescriptionBytes), '\0');
    in.read(text.data(), kMaxDescriptionBytes);
    text.resize(static_cast<std::size_t>(in.gcount()));
    return melbrix::readAlbumDescription(text);
}

// Song ends arrive on the output's thread; whoever drives the player is told through this.
struct SongEnds {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    std::function<void()> onEnd;  // set before the first song starts

    void tell() {
        {
            const std::lock_guard lock(mutex);
            ++count;
        }
        changed.notify_all();
        if (onEnd) {
            onEnd();
        }
    }
};

// Qt's window system plug-ins end the program when no display answers. With no display named
// and no platform chosen there is none to try.
bool displayNamed() {
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// The album's file name as its stub gives it; empty when the player was started otherwise.
std::string albumFileName() {
    const char* name = std::getenv("MELBRIX_ALBUM");
    return name != nullptr ? name : "";
}

void printUsage() {
    const std::string album = albumFileName();
    const char* name = album.empty() ? "Melbrix" : album.c_str();
    std::printf(
        "usage: %s [--once]\n"
        "  plays the album once through in a window, or without one where there is no\n"
        "  display\n"
        "  --once            without a window; exits 1 when a song could not be played\n"
        "  --help            this text\n"
        "usage: %s --extract FOLDER\n"
        "  (the album itself) only unpacks its files into FOLDER, made when missing\n",
        name, name);
}

int playOnce(melbrix::AlbumPlayback& playback, SongEnds& ends) {
    int handled = 0;
    playback.play(0);
    while (!playback.finished()) {
        std::unique_lock lock(ends.mutex);
        ends.changed.wait(lock, [&] { return ends.count > handled; });
        ++handled;
        lock.unlock();
        playback.songEnded();
    }
    return playback.failures() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Run by an album's stub, the player ends with it: the stub removes the unpacked album when
    // the player ends, and a stub killed outright cannot stop it.
    if (!platform::endWithParentWhenAsked(sonoxa::album::kStubPidVariable, SIGKILL)) {
        std::fprintf(stderr, "Melbrix: the album's stub has ended\n");
        return 1;
    }
    bool once = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") {
            printUsage();
            return 0;
        }
        once = once || std::string_view(argv[i]) == "--once";
    }
    const std::filesystem::path folder = platform::executablePath().parent_path();
    const auto album = readDescription(folder / std::string(sonoxa::album::kDescriptionName));
    if (!album) {
        std::fprintf(stderr, "Melbrix: the album's description cannot be read\n");
        return 2;
    }
    melbrix::AlbumDecoders decoders;
    if (!decoders.load(folder, album->type)) {
        std::fprintf(stderr, "Melbrix: %s\n", decoders.error().c_str());
        return 1;
    }
    SongEnds ends;
    sonoxa::PreviewPlayer player([&decoders](const std::string&) { return decoders.decoder(); },
                                 [&ends] { ends.tell(); }, sonoxa::PreviewPlayer::Use::Album);
    const bool outputReady = decoders.outputLibrary()
                                 ? player.LoadOutputLibrary(*decoders.outputLibrary())
                                 : player.useOutput(output::outputDescriptor());
    if (!outputReady) {
        std::fprintf(stderr, "Melbrix: the sound output cannot be loaded\n");
        return 1;
    }
    melbrix::AlbumPlayback playback(player, folder, album->files);
    if (once) {
        return playOnce(playback, ends);
    }
    if (!displayNamed()) {
        std::fprintf(stderr, "Melbrix: no display; the album plays without a window\n");
        // As a window's run does, a song passed over leaves the exit status alone.
        playOnce(playback, ends);
        return 0;
    }
    QApplication application(argc, argv);
    const bool chinese =
        platform::isSimplifiedChineseLocale(QLocale::system().name().toStdString());
    platform::QtOwnTexts qtTexts;
    qtTexts.setChinese(chinese);
    melbrix::AlbumTexts texts = melbrix::albumTexts(chinese);
    const std::string albumFile = albumFileName();
    const std::string albumTitle = albumFile.empty() ? texts.album.toStdString() : albumFile;
    melbrix::AlbumWindow window(QString::fromStdString(albumTitle), playback, player,
                                std::move(texts));
    melbrix::AlbumMediaPlayer media(
        playback, player, folder, albumTitle, [&window] { window.refresh(); },
        [&window] { window.bringToFront(); });
    // A session without a bus plays all the same.
    std::optional<platform::desktop::MprisService> mpris;
    if (platform::desktop::sessionBusMayBeThere()) {
        mpris.emplace(media, melbrix::albumMprisIdentity(albumTitle, getpid()));
        mpris->publish();
    }
    ends.onEnd = [&window] {
        QMetaObject::invokeMethod(
            &window, [&window] { window.songEnded(); }, Qt::QueuedConnection);
    };
    window.show();
    playback.play(0);
    window.refresh();
    const int code = application.exec();
    player.StopSong();  // no song end comes after this
    ends.onEnd = nullptr;
    return code;
}
