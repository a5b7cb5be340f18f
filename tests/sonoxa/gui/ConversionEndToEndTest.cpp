/*
 * Drives the converter's real window from dropped songs to finished files, with the conversion
 * done by child processes. The fixture opens the window on a sandbox, answers each message box
 * with OK and generates WAV songs. Two tests start batches, by skin button or by menu entry, wait
 * for the converting flag to clear and probe the files that the prepared batch lists. The last one
 * interrupts long batches and checks that no server process and no unfinished target remains.
 * Waiting goes through Qt's event loop, which the window needs to make progress.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/abi/CommandIds.h"
#include "platform/media/WavFile.h"
#include "platform/process/ChildProcesses.h"
#include "sonoxa/convert/JobPreparation.h"
#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/gui/WindowMenus.h"
#include "sonoxa/settings/OutputFormats.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/sonoxa/gui/SkinButtonClick.h"
#include "tests/support/AudioProbe.h"
#include "tests/support/ConverterSandbox.h"

namespace {

namespace fs = std::filesystem;
namespace cmd = sonoxa::cmd;
using namespace std::chrono_literals;

class ConversionEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { openWindow(); }
    // Kept apart from SetUp because the interruption test destroys its window and needs a second
    // one on the same sandbox. The answerer is installed before create(), so that a box raised
    // from then on is answered without a user.
    void openWindow() {
        window_ =
            std::make_unique<sonoxa::gui::SkinnedWindow>(dir_.folders(), sonoxa::StartupLanguage{});
        window_->setAnswerer(
            [](const sonoxa::MessageBoxRequest&) { return sonoxa::BoxAnswer::Ok; });
        window_->create({});
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Writes `count` stereo files named by their index and returns their paths in that order,
    // which is also the order in which they are dropped.
    std::vector<std::string> makeSongs(int count, int seconds) {
        std::vector<std::string> files;
        for (int i = 0; i < count; ++i) {
            const fs::path file = dir_ / "songs" / ("song " + std::to_string(i) + ".wav");
            fs::create_directories(file.parent_path());
            platform::media::WavWriter writer(file, {22050, 2, 16});
            // One second: 22050 frames of two channels with two bytes each, 88200 bytes.
            std::vector<std::uint8_t> second(22050 * 4);
            for (std::size_t s = 0; s < second.size(); ++s) {
                // A cheap repeating pattern rather than silence, shifted by the song's index so
                // that neighbouring songs differ. The mask keeps bytes within 0 to 127: for song
                // 0, byte 10 is 130 & 127 = 2.
                second[s] =
                    static_cast<std::uint8_t>((s * 13 + static_cast<std::size_t>(i)) & 0x7F);
            }
            for (int s = 0; s < seconds; ++s) {
                writer.write(second);
            }
            writer.finish();
            files.push_back(file.string());
        }
        return files;
    }
    // The assertion sits in a void helper, so a missing button ends only this call and the test
    // goes on with the failure recorded.
    void click(int command) {
        ASSERT_TRUE(testsupport::clickSkinButton(*window_, command)) << "no button " << command;
    }
    bool converting() const { return window_->logic().flags().converting.load(); }
    // Counts only children of the test process, so a converter running elsewhere on the machine
    // does not disturb the result.
    static int engineServers() {
        return static_cast<int>(platform::childProcessesNamed("XevoSvr").size());
    }

    // Declared before the window and therefore destroyed after it: the window's folders exist for
    // as long as it does.
    testsupport::ConverterSandbox dir_;
    std::unique_ptr<sonoxa::gui::SkinnedWindow> window_;
};

TEST_F(ConversionEndToEnd, EachFormatButtonConvertsEverySongToAFileFfmpegReads) {
    window_->logic().OnDrop(makeSongs(2, 2));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window_->logic().lists().songList().rowCount() == 2; }));
    const struct {
        int command;
        sonoxa::TargetType target;
        const char* container;
        const char* codec;
    } cases[] = {
        {cmd::kToWav, sonoxa::TargetType::Wav, "wav", "pcm_s16le"},
        {cmd::kToMp3, sonoxa::TargetType::Mp3, "mp3", "mp3"},
        {cmd::kToRa, sonoxa::TargetType::Ra, "rm", "ac3"},
        {cmd::kToWma, sonoxa::TargetType::Wma, "asf", "wmav2"},
        {cmd::kToDac, sonoxa::TargetType::Dac, "aac", "aac"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.container);
        click(c.command);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !converting(); }, 120000));
        const auto& preferences = window_->logic().preferences();
        // The expected rate and channels come from the format entry that the preferences select,
        // so the test follows a changed default instead of fixing numbers here.
        const auto table = sonoxa::formatTable(c.target);
        const sonoxa::AudioFormat format = sonoxa::parseFormat(
            c.target, table[static_cast<std::size_t>(preferences.formatIndex(c.target))]);
        const auto& batch = window_->logic().preparedBatch();
        ASSERT_EQ(batch.targetPaths.size(), 2u);
        // Target paths are matched to the list by index: row 0's file is targetPaths[0].
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(window_->logic().lists().songList().text(row, sonoxa::songcol::kStatus),
                      "100%");
            const auto probe =
                testsupport::probeAudio(batch.targetPaths[static_cast<std::size_t>(row)]);
            ASSERT_TRUE(probe.opened) << batch.targetPaths[static_cast<std::size_t>(row)];
            EXPECT_EQ(probe.container, c.container);
            EXPECT_EQ(probe.codec, c.codec);
            EXPECT_EQ(probe.sampleRate, format.sampleRate);
            EXPECT_EQ(probe.channels, format.channels);
        }
    }
}

// The right-click menu's "More formats" takes the five buttons' path: confirmation, batch, engine.
TEST_F(ConversionEndToEnd, EachMoreFormatsEntryConvertsEverySongToItsTarget) {
    window_->logic().OnDrop(makeSongs(2, 1));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window_->logic().lists().songList().rowCount() == 2; }));
    QMenu* moreFormats = nullptr;
    for (QAction* action : window_->menus().popup(sonoxa::Popup::RightClick).actions()) {
        if (action->menu() != nullptr && action->text() == QStringLiteral("More formats")) {
            moreFormats = action->menu();
        }
    }
    ASSERT_NE(moreFormats, nullptr);
    const struct {
        int command;
        sonoxa::TargetType target;
        const char* extension;
        const char* codec;
    } cases[] = {
        {cmd::kToFlac, sonoxa::TargetType::Flac, ".flac", "flac"},
        {cmd::kToAlac, sonoxa::TargetType::Alac, ".m4a", "alac"},
        {cmd::kToOpus, sonoxa::TargetType::Opus, ".opus", "opus"},
        {cmd::kToVorbis, sonoxa::TargetType::Vorbis, ".ogg", "vorbis"},
        {cmd::kToAac, sonoxa::TargetType::Aac, ".m4a", "aac"},
    };
    // Entries are matched to the cases by position, so a format added to the menu needs its case
    // at the same place.
    ASSERT_EQ(moreFormats->actions().size(), static_cast<qsizetype>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.codec);
        QAction* entry = moreFormats->actions()[static_cast<qsizetype>(i)];
        EXPECT_EQ(entry->data().toInt(), c.command);
        entry->trigger();  // its command is posted
        // A reference, not a copy: the wait below has to see the batch change once the posted
        // command runs.
        const auto& batch = window_->logic().preparedBatch();
        // Right after the trigger, converting() can still be false from the batch before. Waiting
        // for the new target as well keeps the old batch from passing as the new one.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return batch.target == c.target && !converting(); }, 120000));
        ASSERT_EQ(batch.targetPaths.size(), 2u);
        for (const auto& path : batch.targetPaths) {
            EXPECT_EQ(fs::path(path).extension(), c.extension);
            const auto probe = testsupport::probeAudio(path);
            ASSERT_TRUE(probe.opened) << path;
            // The extension alone cannot tell ALAC from AAC, as both are written to ".m4a".
            EXPECT_EQ(probe.codec, c.codec);
        }
    }
}

TEST_F(ConversionEndToEnd, StoppingOrClosingMidBatchLeavesNoServerAndNoPartialTarget) {
    const struct {
        const char* how;
        bool close;
    } cases[] = {{"stop button", false}, {"closing the window", true}};
    // Long enough that no batch of them ends while its workers are still being started, however
    // many cores take them at once.
    constexpr int kSeconds = 600;
    // Made once for both cases; at 88200 bytes a second, each song takes about 53 MB and the six
    // about 318 MB.
    const auto songs = makeSongs(6, kSeconds);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The first case uses the window from SetUp; each case ends by destroying its window, so
        // the next one opens its own.
        if (!window_) {
            openWindow();
        }
        window_->logic().OnDrop(songs);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window_->logic().lists().songList().rowCount() == 6; }));
        click(cmd::kToMp3);
        // Progress on the first song shows that the engine is at work. The second condition ends
        // the wait early if the batch is already over, which the next assertion then reports.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window_->logic().lists().SongProgress(0) >= 2 || !converting(); }, 60000));
        ASSERT_TRUE(converting()) << "the batch ended before it could be stopped";
        // The running batch's button is lit.
        for (const auto& button : window_->logic().skin()->buttons().records()) {
            if (button.command == cmd::kToMp3) {
                const QPoint at = button.region.boundingRect().center();
                // Compares one pixel at the button's centre with the same point of the skin's
                // "over" picture.
                EXPECT_EQ(window_->grab().toImage().pixel(at),
                          window_->logic().skin()->mainFace().over.pixel(at));
            }
        }
        // Copied now, because the window that owns the batch is gone when the folder is examined.
        const fs::path folder = window_->logic().preparedBatch().outputFolder;
        if (c.close) {
            // Closes while the batch still runs, without stopping it first; the stop button's case
            // waits for the flag to clear before the window goes.
            window_->close();
            window_.reset();
        } else {
            click(cmd::kStopConversion);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !converting(); }));
            window_.reset();
        }
        // Processes may take a moment to end, so up to ten seconds are allowed.
        EXPECT_TRUE(QTest::qWaitFor([] { return engineServers() == 0; }, 10000));
        // Whatever is in the folder is whole: no hidden temporary, every MP3 reads to its end.
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(name.front(), '.') << name;
            const auto probe = testsupport::probeAudio(entry.path());
            EXPECT_TRUE(probe.opened) << name;
            // A target cut short could still open, so its length is compared too. Finished songs
            // may remain, and a folder without any passes as well.
            EXPECT_NEAR(probe.durationSeconds, kSeconds, 1) << name;
        }
        // Clears the targets, so the next case judges only files of its own batch.
        fs::remove_all(folder);
    }
}

}  // namespace
