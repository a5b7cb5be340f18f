// Renders the album player's window offscreen to PNG, playing the second song of an album.
//   render_album_player OUT_DIR
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "components/melbrix/AlbumDecoders.h"
#include "components/melbrix/AlbumPlayback.h"
#include "components/melbrix/AlbumWindow.h"
#include "components/output/OutputDescriptor.h"
#include "platform/media/WavFile.h"
#include "sonoxa/playback/PreviewPlayer.h"

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. qputenv replaces a value the caller had set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QAJ_AUDIO", "null");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_album_player OUT_DIR\n");
        return 2;
    }
    QTemporaryDir scratch;
    const std::filesystem::path folder = scratch.path().toStdString();
    const std::vector<std::string> songs{"Morning Rain.mp3", "Harbour Lights.mp3",
                                         "一二三四五六七八九.mp3", "Slow River.mp3"};
    for (const auto& song : songs) {
        platform::media::WavWriter writer(folder / song, {8000, 1, 16});
        // 8000 samples of 2 bytes for 20 seconds make 320000 zero bytes, which is silence. The
        // content is WAV although the names end in .mp3.
        writer.write(std::vector<std::uint8_t>(8000 * 2 * 20, 0));
        writer.finish();
    }
    melbrix::AlbumDecoders decoders;
    decoders.load(folder, "mp3");
    // The callback refers to decoders, which is declared first and so is destroyed after the
    // player.
    sonoxa::PreviewPlayer player([&](const std::string&) { return decoders.decoder(); }, [] {},
                                 sonoxa::PreviewPlayer::Use::Album);
    player.useOutput(output::outputDescriptor());
    melbrix::AlbumPlayback playback(player, folder, songs);
    melbrix::AlbumWindow window(QStringLiteral("Summer Album"), playback, player);
    window.resize(360, 300);
    window.show();
    // Songs count from 0, so 1 is "Harbour Lights.mp3"; 37.5 percent of its 20 seconds is 7.5
    // seconds.
    playback.play(1);
    player.SeekPercent(37.5);
    window.refresh();
    // Handles the events already pending before the window is grabbed.
    QApplication::processEvents();
    const QString file =
        QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("melbrix-window.png"));
    // OUT_DIR is not created here; if it does not exist, save() returns false and the exit status
    // is 1.
    const bool ok = window.grab().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.toUtf8().constData());
    player.StopSong();
    return ok ? 0 : 1;
}
