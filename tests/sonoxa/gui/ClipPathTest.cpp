#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/abi/CommandIds.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/media/WavFile.h"
#include "qajtools/core/ConverterSettingsPatch.h"
#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/StartupChoices.h"
#include "tests/support/ConverterSandbox.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;

// The clip maker's first step: it patches the converter's settings and starts it; the user
// drops the video and presses WAV. The sound must land in ~/QAJ in the clip's format.
TEST(ClipPath, TheClipMakersPatchedConverterWritesTheVideosSoundToQaj) {
    const struct {
        bool mono;
        int channels;
    } cases[] = {{false, 2}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mono ? "mono" : "stereo");
        const testsupport::ConverterSandbox dir;
        const fs::path home = dir.home();
        // The patch writes into the file: it gets a copy of its own, not the build's.
        const fs::path ini = dir.app() / "sonoxa.ini";
        fs::remove(ini);
        fs::copy_file(testsupport::shippedConverterSettings(), ini);
        ASSERT_NE(qaj::patchConverterSettingsFile(ini, c.mono), qaj::PatchResult::CannotOpen);

        const fs::path video = testsupport::copyOfTestMedia("testsrc-sine440-3s.mp4",
                                                            dir / "videos", "holiday clip.mp4");

        // What start-up reads: the language the patch set, on a machine of any locale.
        const int setting = platform::getPrivateProfileInt("CONFIG_INFO", "LANGUAGE", 0, ini);
        const sonoxa::StartupLanguage language{sonoxa::uiLanguageFor(setting, false), false};
        EXPECT_EQ(language.uiLanguage, 1);
        sonoxa::gui::SkinnedWindow window(dir.folders(), language);
        std::vector<sonoxa::MessageBoxRequest> boxes;
        window.setAnswerer([&](const sonoxa::MessageBoxRequest& box) {
            boxes.push_back(box);
            return sonoxa::BoxAnswer::Ok;
        });
        window.create({});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.logic().OnDrop({video.string()});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window.logic().lists().songList().rowCount() == 1; }));

        QRect wav;
        for (const auto& button : window.logic().skin()->buttons().records()) {
            if (button.command == sonoxa::cmd::kToWav) {
                wav = button.region.boundingRect();
            }
        }
        ASSERT_TRUE(wav.isValid());
        QTest::mouseMove(&window, wav.center());
        QTest::mouseClick(&window, Qt::LeftButton, {}, wav.center());
        // Confirmed, then converted.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !boxes.empty() && !window.logic().flags().converting.load(); }, 60000));
        // The batch was confirmed as one song to WAV.
        EXPECT_EQ(boxes[0].caption, "Confirm information");
        EXPECT_EQ(boxes[0].text, "1 Wave");

        const fs::path out = home / "QAJ" / "holiday clip.wav";
        ASSERT_TRUE(fs::exists(out));
        const platform::media::WavReader reader(out);
        EXPECT_EQ(reader.format().sampleRate, 11025);
        EXPECT_EQ(reader.format().bitsPerSample, 16);
        EXPECT_EQ(reader.format().channels, c.channels);
        const double seconds =
            static_cast<double>(reader.dataBytes()) / (11025.0 * reader.format().bytesPerFrame());
        EXPECT_NEAR(seconds, 3.0, 0.1);
        EXPECT_EQ(window.logic().lists().songList().text(0, 6), "100%");
    }
}

}  // namespace
