/*
 * Puts a CWMPPlayer4 into a shown dialog and judges it from outside, by pixels of the dialog's
 * grab and by the position and duration it reports. A test sizes the player, gives it a file or
 * URL, then waits for a colour or a position while Qt events are handled. Covered are the fit of
 * the picture between bars, seeking, stopping and closing, files that cannot be played, and quick
 * changes of the URL.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QUrl>
#include <chrono>

#include "qajtools/player/CWMPPlayer4.h"
#include "tests/qajtools/player/PlayerFixtures.h"

namespace qaj {
namespace {

using namespace std::chrono_literals;
using fixtures::colourNear;
using fixtures::sleepFor;
using fixtures::Video;
using fixtures::videoFile;

// Handles Qt events between the checks; a plain sleep on this thread would keep the widgets from
// reacting while a test waits.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    return fixtures::waitUntil(done, timeout, [] { QApplication::processEvents(); });
}

// The player placed in a dialog as the clip maker places it; the dialog's grab is what the
// capture samples.
class PlayerInDialogTest : public ::testing::Test {
  protected:
    // The dialog is the player's parent and deletes it, so player_ is a plain pointer that the
    // fixture must not delete.
    PlayerInDialogTest() : player_(new CWMPPlayer4(&dialog_)) {
        dialog_.resize(300, 250);
        player_->move(kAt, kAt);
        dialog_.show();
    }
    // A pixel of the player as the dialog's grab shows it.
    std::uint32_t grabbed(int x, int y) { return dialog_.grab().toImage().pixel(kAt + x, kAt + y); }

    // Offset of the player in the dialog on both axes. Player pixel (63, 47) is therefore read at
    // (93, 77) of the grab.
    static constexpr int kAt = 30;
    QWidget dialog_;
    CWMPPlayer4* player_;
};

struct FitCase {
    const char* name;
    Video video;
    QSize player;
    QRect picture;  // where the picture must land, bars around it
};

// Found by GoogleTest through the argument's type, so a failing case is printed by its name.
void PrintTo(const FitCase& fit, std::ostream* out) {
    *out << fit.name;
}

class PictureFitTest : public PlayerInDialogTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(PictureFitTest, GrabShowsThePictureKeepingItsAspectBetweenBlackBars) {
    const FitCase& c = GetParam();
    player_->resize(c.player);
    player_->SetUrl(QString::fromStdString(videoFile(c.video)));
    // Pausing straight after loading keeps the video in its opening red, so one colour is right
    // for every point of the picture.
    player_->GetControls().pause();
    const QPoint centre = c.picture.center();
    ASSERT_TRUE(
        waitUntil([&] { return colourNear(grabbed(centre.x(), centre.y()), fixtures::kRed); }));

    // Stays a few pixels within the edge, where scaling may blend picture and bar. For the picture
    // at x 33 to 165 the corners are taken at x 35 and 162.
    const QRect inside = c.picture.adjusted(2, 2, -3, -3);
    for (const QPoint corner :
         {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()}) {
        EXPECT_TRUE(colourNear(grabbed(corner.x(), corner.y()), fixtures::kRed))
            << corner.x() << "," << corner.y();
    }
    const QRect whole(QPoint(0, 0), c.player);
    // Points just beyond each side, again clear of the edge. A side without a bar puts its point
    // outside the player, and the check below skips it: with a picture filling the height of 100,
    // the points at y -3 and 102 drop out.
    const QRect outside = c.picture.adjusted(-3, -3, 3, 3);
    for (const QPoint bar :
         {QPoint(outside.left(), centre.y()), QPoint(outside.right(), centre.y()),
          QPoint(centre.x(), outside.top()), QPoint(centre.x(), outside.bottom())}) {
        if (whole.contains(bar)) {
            EXPECT_TRUE(colourNear(grabbed(bar.x(), bar.y()), fixtures::kBlack))
                << bar.x() << "," << bar.y();
        }
    }
}

// The expected rectangles follow from the aspect. At 4:3 a height of 100 gives a width of 133,
// leaving (200 - 133) / 2 = 33 beside it; at 8:3 a width of 160 gives a height of 60, leaving 30
// above and below.
INSTANTIATE_TEST_SUITE_P(
    Aspects, PictureFitTest,
    ::testing::Values(
        // 4:3 in a wide control: bars left and right.
        FitCase{"BarsBeside", Video::ColoursWithSound, QSize(200, 100), QRect(33, 0, 133, 100)},
        // 8:3 as displayed (64 x 48 coded) in a 4:3 control: bars above and below.
        FitCase{"BarsAboveAndBelow", Video::WidePixels, QSize(160, 120), QRect(0, 30, 160, 60)},
        // Exactly the frame: no bars.
        FitCase{"NoBars", Video::ColoursSilent, QSize(96, 72), QRect(0, 0, 96, 72)}),
    [](const ::testing::TestParamInfo<FitCase>& fit) { return std::string(fit.param.name); });

TEST_F(PlayerInDialogTest, ReportsPositionAndDurationAsTheDialogPollsThem) {
    player_->resize(126, 94);
    // As a URL, which the control takes as well as a path.
    player_->SetUrl(
        QUrl::fromLocalFile(QString::fromStdString(videoFile(Video::ColoursWithSound))).toString());
    ASSERT_TRUE(
        waitUntil([&] { return !player_->GetControls().GetCurrentPositionString().isEmpty(); }));
    const QRegularExpression mmss(QStringLiteral("^00:0[0-3]$"));
    EXPECT_TRUE(mmss.match(player_->GetControls().GetCurrentPositionString()).hasMatch());
    // The duration may become known later than the position, so it has its own wait.
    ASSERT_TRUE(waitUntil([&] { return player_->GetCurrentMedia().GetDuration() > 0.0; }));
    EXPECT_EQ(player_->GetCurrentMedia().GetDurationString(), QStringLiteral("00:03"));

    player_->GetControls().SetCurrentPosition(2.0);
    // Read without handling events in between: the new position must be reported at once, while
    // the picture may follow later.
    EXPECT_GE(player_->GetControls().GetCurrentPosition(), 2.0);
    EXPECT_TRUE(waitUntil([&] { return colourNear(grabbed(63, 47), fixtures::kBlue); }));
    EXPECT_EQ(player_->GetControls().GetCurrentPositionString(), QStringLiteral("00:02"));

    // After a stop the position text is empty rather than 00:00, and the number falls back to 0.
    player_->GetControls().stop();
    EXPECT_TRUE(player_->GetControls().GetCurrentPositionString().isEmpty());
    EXPECT_EQ(player_->GetControls().GetCurrentPosition(), 0.0);

    // Closing drops the media as well, so the duration goes too and the area turns black.
    player_->close();
    EXPECT_EQ(player_->GetCurrentMedia().GetDuration(), 0.0);
    EXPECT_TRUE(player_->GetCurrentMedia().GetDurationString().isEmpty());
    EXPECT_TRUE(colourNear(grabbed(63, 47), fixtures::kBlack));
}

TEST_F(PlayerInDialogTest, UnplayableFileStaysBlackWithoutAPosition) {
    player_->resize(126, 94);
    for (const Video video : {Video::Noise, Video::Missing}) {
        player_->SetUrl(QString::fromStdString(videoFile(video)));
        // This wait is meant to run out, so each file costs the full 1.5 seconds.
        EXPECT_FALSE(waitUntil(
            [&] { return !player_->GetControls().GetCurrentPositionString().isEmpty(); }, 1500ms));
        EXPECT_TRUE(player_->GetCurrentMedia().GetDurationString().isEmpty());
        EXPECT_TRUE(colourNear(grabbed(63, 47), fixtures::kBlack));
    }
}

TEST_F(PlayerInDialogTest, SurvivesUrlChangesInALoop) {
    player_->resize(126, 94);
    const Video videos[] = {Video::ColoursWithSound, Video::Missing, Video::WidePixels,
                            Video::Noise};
    // The remainders mix file, delay and position, so a change of URL meets the player at
    // different stages of opening. Round 8, for example, loads the video with sound, sleeps 10 ms
    // and seeks to second 2. Stops come in odd rounds, which load the missing or the noise file,
    // so the playable videos are replaced without a stop.
    for (int round = 0; round < 40; ++round) {
        player_->GetCurrentPlaylist().clear();
        player_->SetUrl(QString::fromStdString(videoFile(videos[round % 4])));
        QApplication::processEvents();
        sleepFor(std::chrono::milliseconds(round % 6 * 5));
        player_->GetControls().SetCurrentPosition(round % 3);
        player_->grab();
        if (round % 2 == 1) {
            player_->GetControls().stop();
        }
    }
    // After all the changes a good file must still play, which shows that the player is usable and
    // not merely alive.
    player_->SetUrl(QString::fromStdString(videoFile(Video::ColoursSilent)));
    EXPECT_TRUE(waitUntil([&] { return player_->GetControls().GetCurrentPosition() > 0.3; }));
}

}  // namespace
}  // namespace qaj
