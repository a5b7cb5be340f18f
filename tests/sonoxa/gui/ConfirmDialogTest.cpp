/*
 * Runs the confirmation dialog against an estimate that reads the songs in the background. One
 * test holds the reader at its 50th song to prove that the dialog is already usable, then leaves
 * by each way out and counts the reads. The other lets a short estimate finish and compares the
 * labels with its result. In both, the run is created before the dialog that refers to it and
 * destroyed after it.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/WavFile.h"
#include "sonoxa/convert/EstimateRun.h"
#include "sonoxa/gui/ConfirmDialog.h"
#include "sonoxa/songs/SongRows.h"
#include "tests/sonoxa/convert/HeldSongReader.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sonoxa::gui::ConfirmDialog;

class ConfirmDialogTest : public ::testing::Test {
  protected:
    // `count` rows of one second of 8 kHz mono sound.
    sonoxa::SongRows songs(int count) {
        // The file is written once for each test and shared by its rows, so 3000 rows cost one
        // small file. At 8000 frames of two bytes, 16000 zero bytes are one second of silence.
        if (!fs::exists(dir_ / "song.wav")) {
            platform::media::WavWriter writer(dir_ / "song.wav", {8000, 1, 16});
            writer.write(std::vector<std::uint8_t>(16000));
            writer.finish();
        }
        sonoxa::SongRows rows(sonoxa::ListKind::Song);
        for (int i = 0; i < count; ++i) {
            const int row = rows.appendRow();
            rows.setText(row, sonoxa::songcol::kName, "song.wav");
            // The path column holds the folder with its trailing '/', apart from the name.
            rows.setText(row, sonoxa::songcol::kPath, dir_.path().string() + "/");
        }
        return rows;
    }
    static QString text(const QDialog& dialog, const char* id) {
        return dialog.findChild<QLabel*>(QString::fromLatin1(id))->text();
    }
    // Searches by role, so the tests do not depend on captions; gives the first match, or null if
    // there is none.
    static QPushButton* button(const QDialog& dialog, QDialogButtonBox::ButtonRole role) {
        auto* box = dialog.findChild<QDialogButtonBox*>();
        for (QAbstractButton* each : box->buttons()) {
            if (box->buttonRole(each) == role) {
                return qobject_cast<QPushButton*>(each);
            }
        }
        return nullptr;
    }

    testsupport::TempDir dir_;
};

// The dialog does not wait for the songs to be read, and however it is left, the estimate then
// ends, as the window ends it, without reading a further song.
TEST_F(ConfirmDialogTest, ShowsAtOnceAndEveryWayOutStopsTheEstimate) {
    const struct {
        const char* way;
        std::function<void(QDialog&)> leave;
        int result;
    } cases[] = {
        {"Cancel", [](QDialog& d) { button(d, QDialogButtonBox::RejectRole)->click(); },
         QDialog::Rejected},
        {"close", [](QDialog& d) { d.close(); }, QDialog::Rejected},
        {"OK", [](QDialog& d) { button(d, QDialogButtonBox::AcceptRole)->click(); },
         QDialog::Accepted},
    };
    const sonoxa::SongRows rows = songs(3000);
    for (const auto& c : cases) {
        // The 50th read blocks, so 49 songs are done while it is held, which is the "49 of 3000"
        // awaited below.
        sonoxatest::HeldSongReader reader(50);
        auto run = std::make_unique<sonoxa::EstimateRun>(rows, sonoxa::TargetType::Wav,
                                                         sonoxa::Preferences{}, reader.reader());
        {
            // The inner scope destroys the dialog while the run still exists.
            ConfirmDialog dialog(nullptr, *run);
            dialog.open();
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isVisible(); })) << c.way;
            EXPECT_EQ(text(dialog, "1055"), QStringLiteral("3000"));
            ASSERT_TRUE(reader.waitUntilHeld(30s)) << c.way;
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return text(dialog, "1062").contains(QStringLiteral("49 of 3000"));
            })) << text(dialog, "1062").toStdString();
            c.leave(dialog);
            EXPECT_FALSE(dialog.isVisible()) << c.way;
            EXPECT_EQ(dialog.result(), c.result) << c.way;
        }
        // The order matters: stop() comes while the 50th read is still held, so once released the
        // run finds itself stopped and asks for no 51st song. Releasing first would let it read on
        // and make the count depend on timing.
        run->stop();
        reader.release();
        run.reset();
        EXPECT_EQ(reader.asked(), 50U) << c.way;
    }
}

TEST_F(ConfirmDialogTest, TheSizesAndTheTimeFillInWhenTheEstimateIsDone) {
    sonoxa::EstimateRun run(songs(2), sonoxa::TargetType::Wav, sonoxa::Preferences{});
    ConfirmDialog dialog(nullptr, run);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.estimate().has_value(); }));
    const sonoxa::BatchEstimate done = *run.estimate();
    // The labels may follow the finished estimate a little later, so the test waits for the text
    // while events are processed.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return text(dialog, "1062") == QString::fromStdString(done.finalSize);
    })) << text(dialog, "1062").toStdString();
    EXPECT_EQ(text(dialog, "1057"), QString::fromStdString(done.originalSize));
    EXPECT_EQ(text(dialog, "1063"), QString::fromStdString(done.time));
    // Without this, the comparisons above would also pass for an estimate that came to nothing.
    EXPECT_NE(done.finalSize, "0.00 MB");
}

}  // namespace
