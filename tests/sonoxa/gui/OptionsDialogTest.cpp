/*
 * Checks the options dialog page by page: what it shows, when Apply is enabled, and what reaches
 * the settings file and the preferences in memory. The fixture fills the preferences with
 * recognisable values and joins them, a nearly empty settings file and a recording prompter in one
 * session, on which each test opens its dialogs. The tests edit controls found by object name,
 * then save by pressing Apply or by changing the page. Results are read back from both places,
 * since a save has to update the two together.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <string>
#include <variant>
#include <vector>

#include "common/abi/QualityScales.h"
#include "platform/fs/FileContents.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/registry/RegistryStore.h"
#include "sonoxa/convert/TargetNamePattern.h"
#include "sonoxa/gui/ExeNameDialog.h"
#include "sonoxa/gui/OptionsDialog.h"
#include "sonoxa/settings/OutputFormats.h"
#include "sonoxa/settings/PreferenceKeys.h"
#include "sonoxa/window/OptionsSession.h"
#include "sonoxa/window/Prompter.h"
#include "tests/support/NamelessFields.h"
#include "tests/support/TempDir.h"

namespace {

using sonoxa::TargetType;

// Stands in for the user: answers OK at once and keeps the requests in order, so tests can count
// the boxes and read their text.
class RecordingPrompter : public sonoxa::Prompter {
  public:
    sonoxa::BoxAnswer ask(const sonoxa::MessageBoxRequest& request) override {
        boxes.push_back(request);
        return sonoxa::BoxAnswer::Ok;
    }
    std::vector<sonoxa::MessageBoxRequest> boxes;
};

// `title` is the caption of the target's tab, while `id` is the prefix of its controls' object
// names: "flac" and "Format" give "flacFormat".
struct ScaledCase {
    TargetType target;
    const char* title;
    const char* id;
};

constexpr ScaledCase kCases[] = {
    {TargetType::Flac, "FLAC", "flac"}, {TargetType::Alac, "ALAC", "alac"},
    {TargetType::Opus, "Opus", "opus"}, {TargetType::Vorbis, "Vorbis", "vorbis"},
    {TargetType::Aac, "AAC", "aac"},
};

class OptionsDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The section starts without keys, so a value found later was written by the dialog.
        ASSERT_TRUE(platform::replaceFileContents(ini_, "[PREFERENCE]\n"));
        // What the pages open with: none of it the targets' defaults.
        for (const auto& c : kCases) {
            // Points into preferences_ itself, so these assignments are what the session's dialogs
            // show.
            sonoxa::TargetSettings& settings = *preferences_.scaledSettings(c.target);
            settings.folder = "/stored/" + std::string(c.id);
            // The tests later choose entries 2 and 3, so each choice is a real change from this
            // one.
            settings.format = 1;
            if (const auto scale = sonoxa::qualityScale(c.target)) {
                settings.quality = scale->lowest + 1;
            }
            settings.namePattern = "{artist}/{title}";
        }
    }
    // Takes the key as a pointer to member, so one helper serves folder, format, quality and
    // pattern. The default "-" tells a key that was never written from one written empty, a
    // difference the tests rely on.
    std::string setting(TargetType target, const char* sonoxa::TargetKeys::*key) {
        return platform::getPrivateProfileString("PREFERENCE", sonoxa::targetKeys(target).*key, "-",
                                                 260, ini_);
    }
    // Throws when the control does not exist, which fails the test with the full name and lets
    // callers use the reference without a check.
    template <typename Widget>
    Widget& control(sonoxa::gui::OptionsDialog& dialog, const ScaledCase& c, const char* part) {
        auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(std::string(c.id) + part));
        if (widget == nullptr) {
            throw std::runtime_error(std::string("no control ") + c.id + part);
        }
        return *widget;
    }
    // Finds the page by its caption, so the order of the tabs may change; gives -1 if no tab has
    // it.
    static int pageIndex(sonoxa::gui::OptionsDialog& dialog, const char* title) {
        for (int i = 0; i < dialog.pages().count(); ++i) {
            if (dialog.pages().tabText(i) == QString::fromUtf8(title)) {
                return i;
            }
        }
        return -1;
    }

    // The order of these members matters: the settings file and the registry lie in dir_, and
    // session_ is built last from the members above it.
    testsupport::TempDir dir_;
    std::filesystem::path ini_ = dir_ / "sonoxa.ini";
    platform::RegistryStore registry_{dir_ / "registry"};
    RecordingPrompter prompter_;
    sonoxa::Preferences preferences_;
    sonoxa::OptionsSession session_{preferences_, ini_, registry_, prompter_, 0, true};
};

// A screen reader names every field of every page from the label beside it.
TEST_F(OptionsDialogTest, EveryFieldOfEveryPageIsNamedForAScreenReader) {
    sonoxa::gui::OptionsDialog dialog(nullptr, session_);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // fields that have no name.
    EXPECT_EQ(testsupport::namelessFields(dialog), std::vector<std::string>{});
    sonoxa::gui::ExeNameDialog album(nullptr, session_);
    EXPECT_EQ(testsupport::namelessFields(album), std::vector<std::string>{});
}

TEST_F(OptionsDialogTest, EachTargetsPageShowsItsSettingsAndSavesThemToItsKeys) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.title);
        sonoxa::gui::OptionsDialog dialog(nullptr, session_);
        const int index = pageIndex(dialog, c.title);
        // Requires a page other than the first, so a missing tab (-1) fails here before its index
        // is used.
        ASSERT_GT(index, 0);
        dialog.pages().setCurrentIndex(index);
        const auto scale = sonoxa::qualityScale(c.target);
        // Refers to the live settings: the checks before the click see the stored values, those
        // after it the saved ones.
        const sonoxa::TargetSettings& stored = *preferences_.scaledSettings(c.target);
        EXPECT_FALSE(dialog.applyButton().isEnabled());
        auto& formats = control<QComboBox>(dialog, c, "Format");
        auto& folder = control<QLineEdit>(dialog, c, "Folder");
        auto& name = control<QLineEdit>(dialog, c, "Name");
        EXPECT_EQ(formats.count(), static_cast<int>(sonoxa::formatTable(c.target).size()));
        EXPECT_EQ(formats.currentIndex(), stored.format);
        EXPECT_EQ(folder.text().toStdString(), stored.folder);
        EXPECT_EQ(name.text().toStdString(), stored.namePattern);
        auto* quality =
            dialog.findChild<QSpinBox*>(QString::fromLatin1(std::string(c.id) + "Quality"));
        // Holds both ways: a target with a scale must have the control, and one without must not.
        ASSERT_EQ(quality != nullptr, scale.has_value());  // ALAC has no scale
        if (quality != nullptr) {
            EXPECT_EQ(quality->minimum(), scale->lowest);
            EXPECT_EQ(quality->maximum(), scale->highest);
            EXPECT_EQ(quality->value(), stored.quality);
            quality->setValue(scale->highest);
        }
        formats.setCurrentIndex(2);
        folder.setText(QString::fromStdString(std::string("/chosen/") + c.id));
        name.setText(QStringLiteral("{albumartist|artist}/{track:02} {title}"));
        EXPECT_TRUE(dialog.applyButton().isEnabled());
        dialog.applyButton().click();

        // Saving leaves nothing pending, so the button goes back to disabled.
        EXPECT_FALSE(dialog.applyButton().isEnabled());
        EXPECT_EQ(setting(c.target, &sonoxa::TargetKeys::format), "2");
        EXPECT_EQ(setting(c.target, &sonoxa::TargetKeys::folder), std::string("/chosen/") + c.id);
        EXPECT_EQ(setting(c.target, &sonoxa::TargetKeys::namePattern),
                  "{albumartist|artist}/{track:02} {title}");
        if (scale) {
            EXPECT_EQ(setting(c.target, &sonoxa::TargetKeys::quality),
                      std::to_string(scale->highest));
            EXPECT_EQ(stored.quality, scale->highest);
        }
        EXPECT_EQ(stored.format, 2);
        EXPECT_EQ(stored.namePattern, "{albumartist|artist}/{track:02} {title}");
    }
    // Valid patterns save without any message to the user.
    EXPECT_TRUE(prompter_.boxes.empty());
}

TEST_F(OptionsDialogTest, AMalformedPatternIsRefusedWithItsFaultAndNothingOfThePageIsSaved) {
    const std::string malformed = "{artist}/{title";
    const auto parsed = sonoxa::TargetNamePattern::parse(malformed);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    // Taken from the parser, so the test checks that the dialog passes on its fault without
    // repeating the wording here.
    const std::string fault = std::get<std::string>(parsed);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.title);
        // The prompter is shared by the loop; without this, the count of two would fail from the
        // second target on.
        prompter_.boxes.clear();
        sonoxa::gui::OptionsDialog dialog(nullptr, session_);
        const int index = pageIndex(dialog, c.title);
        dialog.pages().setCurrentIndex(index);
        // Format and folder are valid edits, made to show that a bad pattern holds back the whole
        // page and not just its own field.
        control<QComboBox>(dialog, c, "Format").setCurrentIndex(3);
        control<QLineEdit>(dialog, c, "Folder").setText(QStringLiteral("/not/saved"));
        control<QLineEdit>(dialog, c, "Name").setText(QString::fromStdString(malformed));

        dialog.pages().setCurrentIndex(0);  // leaving it is refused: the page stays
        EXPECT_EQ(dialog.pages().currentIndex(), index);
        dialog.applyButton().click();
        EXPECT_TRUE(dialog.applyButton().isEnabled());
        // One box for the refused page change and one for the refused Apply.
        ASSERT_EQ(prompter_.boxes.size(), 2u);
        for (const auto& box : prompter_.boxes) {
            EXPECT_NE(box.text.find(fault), std::string::npos) << box.text;
        }
        for (auto key : {&sonoxa::TargetKeys::folder, &sonoxa::TargetKeys::format,
                         &sonoxa::TargetKeys::namePattern}) {
            EXPECT_EQ(setting(c.target, key), "-");
        }
        // The preferences in memory must be untouched as well, or a batch could use settings that
        // were never saved.
        EXPECT_EQ(preferences_.scaledSettings(c.target)->folder, std::string("/stored/") + c.id);
        EXPECT_EQ(preferences_.scaledSettings(c.target)->format, 1);

        // Emptied, the pattern names targets after their songs again and the page saves.
        control<QLineEdit>(dialog, c, "Name").clear();
        // This time changing the page is what saves; Apply is not pressed.
        dialog.pages().setCurrentIndex(0);
        EXPECT_EQ(dialog.pages().currentIndex(), 0);
        // Empty, not "-": the key is written without a value. The folder refused earlier is saved
        // along with it, because the edits stayed on the page.
        EXPECT_EQ(setting(c.target, &sonoxa::TargetKeys::namePattern), "");
        EXPECT_EQ(setting(c.target, &sonoxa::TargetKeys::folder), "/not/saved");
    }
}

// MP3's VBR is the Mp3 page's bit rate: the format entry's constant one, or one of LAME's -V.
TEST_F(OptionsDialogTest, TheMp3PageChoosesTheConstantBitRateOrAVbrQuality) {
    // Set before the dialog is built, so that it opens with this quality selected.
    preferences_.mp3Vbr = 7;
    sonoxa::gui::OptionsDialog dialog(nullptr, session_);
    dialog.pages().setCurrentIndex(pageIndex(dialog, "Mp3"));
    auto* rates = dialog.findChild<QComboBox*>(QStringLiteral("mp3Quality"));
    ASSERT_NE(rates, nullptr);
    QStringList items;
    for (int i = 0; i < rates->count(); ++i) {
        items << rates->itemText(i);
    }
    QStringList expected{QStringLiteral("Constant: the format's bit rate")};
    // The constant entry comes first, so quality v sits at index v + 1: the stored 7 is item 8,
    // and index 3 chosen below saves "2".
    for (int v = 0; v <= 9; ++v) {
        expected << QStringLiteral("VBR -V %1").arg(v);
    }
    EXPECT_EQ(items, expected);
    EXPECT_EQ(rates->currentText(), QStringLiteral("VBR -V 7"));

    // Reads the file anew on each call, so that it sees what the latest Apply wrote.
    const auto stored = [&] {
        return platform::getPrivateProfileString("PREFERENCE", sonoxa::kMp3VbrKey, "-", 260, ini_);
    };
    rates->setCurrentIndex(3);
    EXPECT_TRUE(dialog.applyButton().isEnabled());
    dialog.applyButton().click();
    EXPECT_EQ(stored(), "2");
    EXPECT_EQ(preferences_.mp3Vbr, 2);
    rates->setCurrentIndex(0);
    dialog.applyButton().click();
    // Choosing the constant rate clears the value instead of storing a number, since 0 is itself a
    // VBR quality.
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(preferences_.mp3Vbr, std::nullopt);
}

}  // namespace
