// A person's run through the wizard: Step 3 plays a video of known colours, the capture grabs
// the dialog's pixels, the end of the video finishes the clip by itself.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <set>

#include "platform/process/Process.h"
#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/PixelConversion.h"
#include "qajtools/gui/CQAJToolsDlg.h"
#include "tests/qajtools/gui/RecordingPrompter.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
namespace clip = qaj::clip;

TEST(CaptureEndToEnd, ColoursOfTheVideoAndTheMp3StretchMakeTheClip) {
    testsupport::TempDir root;
    const fs::path app = root / "app", work = root / "QAJ";
    fs::create_directories(work);
    const auto video =
        testsupport::copyOfTestMedia("colours3-silent.mpg", root.path(), "colours.mpg");
    // The sound track as Steps 1 and 2 would leave it: colours.mp3 at 48 kbit/s.
    testsupport::copyOfTestMedia("sine700-6s-11025-stereo.wav", work, "colours.wav");
    const auto tools = testsupport::appFolder() / "wav2mp3";
    ASSERT_EQ(platform::runAndWait({tools / "Tools2", {(work / "colours.wav").string()}, tools}),
              0);
    const auto mp3 = testsupport::readFileBytes(work / "colours.mp3");

    testsupport::RecordingPrompter prompter;
    prompter.openAnswers.push_back(video.string());
    prompter.saveAnswers.push_back((work / "colours.QAJ").string());
    qaj::gui::CQAJToolsDlg dialog({app, work}, prompter);
    dialog.show();
    for (int id : {1000, 1001, 1002, 1003}) {
        auto* margin = static_cast<QLineEdit*>(dialog.control(id));
        margin->selectAll();
        QTest::keyClicks(margin, QStringLiteral("0"));
    }
    QTest::mouseClick(static_cast<QPushButton*>(dialog.control(qaj::kIdStep3)), Qt::LeftButton);
    ASSERT_TRUE(dialog.wizard().capturing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.wizard().capturing(); }, 20000))
        << "the end of the video did not finish the clip";
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_NE(prompter.messages.back().find("制作完成"), std::string::npos)
        << prompter.messages.back();

    const auto c = testsupport::readFileBytes(work / "colours.QAJ");
    const std::size_t units = c.size() / clip::kUnitBytes;
    ASSERT_GT(units, 5u);
    // Sound: the MP3 from second 1, the start second 0 plus one.
    for (std::size_t u = 0; u < units; ++u) {
        ASSERT_TRUE(std::equal(c.begin() + static_cast<long>(u * clip::kUnitBytes),
                               c.begin() + static_cast<long>(u * clip::kUnitBytes + 1024),
                               mp3.begin() + static_cast<long>(6000 + u * 1024)))
            << "audio part " << u;
    }
    // Pictures: the video's colours, in order, from the red of second 1 on.
    std::vector<std::uint32_t> seen;
    for (std::size_t u = 0; u < units; ++u) {
        const std::size_t at = u * clip::kUnitBytes + clip::kAudioBytes + 2 * (32 * 96 + 48);
        const std::uint32_t colour = qaj::fromPixel565(c[at], c[at + 1], false) & 0xffc0c0c0u;
        if (seen.empty() || seen.back() != colour) {
            seen.push_back(colour);
        }
    }
    const std::uint32_t first = seen.empty() ? 0u : seen[0];
    EXPECT_EQ(first, 0xffc00000u);
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0xff00c000u), seen.end());
    EXPECT_LE(seen.size(), 3u) << "colours out of order or mixed";
    EXPECT_FALSE(fs::exists(work / "mydat.m00"));
    EXPECT_FALSE(fs::exists(work / "colours.wav"));
}

}  // namespace
