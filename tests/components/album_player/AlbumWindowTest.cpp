/*
 * Drives the album window with real clicks on its buttons and slider, then checks the playback,
 * the player and the button texts. The fixture writes three WAV files and puts one player, one
 * playback list and one window over them. Clicks reach widgets found by object name, and their
 * effect is read from the playback's current index, which is -1 before a start and after a stop.
 * The tests call songEnded() themselves, as the player's end callback here only counts.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <atomic>
#include <filesystem>

#include "common/playback/PreviewPlayer.h"
#include "components/album_player/AlbumDecoders.h"
#include "components/album_player/AlbumPlayback.h"
#include "components/album_player/AlbumWindow.h"
#include "components/output/OutputDescriptor.h"
#include "platform/media/WavFile.h"
#include "tests/support/TempDir.h"

namespace melbrix {
namespace {

namespace fs = std::filesystem;

class AlbumWindowTest : public ::testing::Test {
  protected:
    AlbumWindowTest() {
        for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
            platform::media::WavWriter writer(dir_ / name, {8000, 1, 16});
            writer.write(std::vector<std::uint8_t>(8000 * 2 * 2, 0x20));  // two seconds
            writer.finish();
        }
        EXPECT_TRUE(decoders_.load(dir_.path(), "wav"));
        EXPECT_TRUE(player_.useOutput(output::outputDescriptor()));
        window_.show();
    }
    // The destructor body runs before the members are destroyed, so the song stops while the
    // decoders and the counter its callbacks use still exist.
    ~AlbumWindowTest() override { player_.StopSong(); }

    void click(const char* name) {
        auto* button = window_.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString playText() {
        return window_.findChild<QPushButton*>(QStringLiteral("playPause"))->text();
    }

    // The order of these members matters: later ones are built from earlier ones, and destruction
    // goes the other way, so the window goes before the playback and player it was given.
    testsupport::TempDir dir_;
    AlbumDecoders decoders_;
    std::atomic<int> ends_{0};
    sonoxa::PreviewPlayer player_{[this](const std::string&) { return decoders_.decoder(); },
                                  [this] { ++ends_; }, sonoxa::PreviewPlayer::Use::Album};
    // missing.wav is listed but not written to the folder, so index 1 cannot play, while two.wav
    // and three.wav stand at 2 and 3.
    AlbumPlayback playback_{
        player_, dir_.path(), {"one.wav", "missing.wav", "two.wav", "three.wav"}};
    AlbumWindow window_{QStringLiteral("My Album"), playback_, player_};
};

TEST_F(AlbumWindowTest, TheButtonsWalkTheAlbumAndPassOverASongThatCannotPlay) {
    EXPECT_EQ(playback_.current(), -1);
    EXPECT_EQ(playText(), QStringLiteral("Play"));
    click("playPause");
    EXPECT_EQ(playback_.current(), 0);
    EXPECT_EQ(playText(), QStringLiteral("Pause"));
    click("playPause");
    EXPECT_TRUE(playback_.paused());
    EXPECT_EQ(playText(), QStringLiteral("Play"));

    // The missing song is counted and passed over.
    click("next");
    EXPECT_EQ(playback_.current(), 2);
    EXPECT_EQ(playback_.failures(), 1);
    auto* songs = window_.findChild<QListWidget*>();
    EXPECT_EQ(songs->currentRow(), 2);
    // Back, passing over it again.
    click("previous");
    EXPECT_EQ(playback_.current(), 0);
    EXPECT_EQ(playback_.failures(), 2);
    click("stop");
    EXPECT_EQ(playback_.current(), -1);
    EXPECT_EQ(playText(), QStringLiteral("Play"));
}

TEST_F(AlbumWindowTest, ASongsEndPlaysTheNextAndTheLastEndsTheAlbum) {
    playback_.play(2);
    window_.songEnded();
    EXPECT_EQ(playback_.current(), 3);
    window_.songEnded();
    EXPECT_TRUE(playback_.finished());
    EXPECT_EQ(playback_.current(), -1);
    EXPECT_EQ(playText(), QStringLiteral("Play"));
}

TEST_F(AlbumWindowTest, AChineseListenerReadsEveryButtonInChinese) {
    AlbumWindow chinese(QStringLiteral("专辑"), playback_, player_, albumTexts(true));
    const auto text = [&](const char* name) {
        return chinese.findChild<QPushButton*>(QString::fromLatin1(name))->text();
    };
    const struct {
        const char* button;
        const char* text;
    } buttons[] = {
        {"previous", "上一首"}, {"playPause", "播放"}, {"stop", "停止"}, {"next", "下一首"}};
    for (const auto& button : buttons) {
        EXPECT_EQ(text(button.button), QString::fromUtf8(button.text)) << button.button;
    }
    playback_.play(0);
    // Playback was started directly and not by this window's button, so the window is refreshed
    // before its text is read.
    chinese.refresh();
    EXPECT_EQ(text("playPause"), QStringLiteral("暂停"));
}

TEST_F(AlbumWindowTest, AClickOnTheSliderSeeksThere) {
    playback_.play(0);
    // A paused song does not move on, so the slider and the player's percentage can be compared
    // after the click.
    click("playPause");
    ASSERT_TRUE(playback_.paused());
    auto* slider = window_.findChild<QSlider*>(QStringLiteral("position"));
    ASSERT_NE(slider, nullptr);
    QTest::mouseClick(slider, Qt::LeftButton, {},
                      QPoint(slider->width() * 3 / 4, slider->height() / 2));
    // A click at three quarters of the width should land near 75 percent. The wide bounds leave
    // room for the style's handle and margins, and the player is then held to the slider's actual
    // value within half a percent.
    const double placed = 100.0 * slider->value() / slider->maximum();
    EXPECT_GT(placed, 60.0);
    EXPECT_LT(placed, 90.0);
    EXPECT_NEAR(player_.GetPercent(), placed, 0.5);
}

}  // namespace
}  // namespace melbrix
