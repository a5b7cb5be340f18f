#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/PixelConversion.h"
#include "qajtools/gui/CQAJToolsDlg.h"
#include "qajtools/gui/CSettingsDlg.h"
#include "tests/qajtools/gui/RecordingPrompter.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/NamelessFields.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using qaj::gui::CQAJToolsDlg;

// The member order matters. The paths are built from root, so it comes first. The dialog comes
// last and is therefore destroyed first, while the prompter it uses and the folders still exist.
class DialogTest : public testing::Test {
  protected:
    testsupport::TempDir root;
    fs::path app = root / "app";
    fs::path work = root / "QAJ";
    testsupport::RecordingPrompter prompter;
    std::unique_ptr<CQAJToolsDlg> dialog;

    void SetUp() override {
        // Message boxes take the program's name for their caption.
        QApplication::setApplicationName(QStringLiteral("QAJTools"));
        // The application folder must exist before the dialog is built, because the settings file
        // is created there at start. The work folder is not created here; a test that puts files
        // into it makes it first.
        fs::create_directories(app);
        dialog = std::make_unique<CQAJToolsDlg>(qaj::WizardPaths{app, work}, prompter);
        dialog->show();
    }

    // The cast is unchecked, so the id must belong to a push button. The same holds for edit and
    // line edits.
    QPushButton* button(int id) { return static_cast<QPushButton*>(dialog->control(id)); }
    QLineEdit* edit(int id) { return static_cast<QLineEdit*>(dialog->control(id)); }

    // Returns 0 for no visible pointer and -1 for more than one. The loop relies on the four
    // pointer ids being consecutive. It also gives 0 once the dialog is hidden, since isVisible
    // takes the parents into account.
    int visiblePointer() {
        int shown = 0;
        for (int id = qaj::kIdPointerStep1; id <= qaj::kIdPointerStep4; ++id) {
            if (dialog->control(id)->isVisible()) {
                shown = shown == 0 ? id : -1;
            }
        }
        return shown;
    }

    void typeInto(int id, const QString& text) {
        // With everything selected, the first key replaces the old text. The keys arrive one by
        // one, so the dialog also reacts to each intermediate value.
        edit(id)->selectAll();
        QTest::keyClicks(edit(id), text);
    }
};

TEST_F(DialogTest, StartsWithTheTemplateLayoutAndChineseTexts) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("QAJ转换工具"));
    EXPECT_EQ(button(qaj::kIdStep1)->text(), QStringLiteral("第一步: 取Wav音源"));
    EXPECT_EQ(button(qaj::kIdStep4)->text(), QStringLiteral("第四步: 完成     "));
    EXPECT_EQ(button(qaj::kIdExit)->text(), QStringLiteral("退出"));
    EXPECT_EQ(static_cast<QGroupBox*>(dialog->control(qaj::kIdSourceGroup))->title(),
              QStringLiteral("源视频"));
    EXPECT_EQ(visiblePointer(), qaj::kIdPointerStep1);
    EXPECT_EQ(edit(1000)->text(), QStringLiteral("15"));
    EXPECT_EQ(edit(1007)->text(), QStringLiteral("00:00:00"));
    const auto base = dialog->baseUnits();
    // The template width is 353 dialog units. Adding 2 before dividing by 4 rounds to the nearest
    // pixel instead of down.
    EXPECT_EQ(dialog->width(), (353 * base.x + 2) / 4);
    EXPECT_EQ(button(qaj::kIdExit)->geometry(), platform::toPixels(QRect(280, 244, 50, 17), base));
    for (int id : {qaj::kIdStep1, qaj::kIdStep2, qaj::kIdStep3, qaj::kIdStep4}) {
        // No caption is cut: each fits its button.
        const QPushButton* b = button(id);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << id;
    }
    // No label's text runs into another control: a caption wider than the template's label
    // grows where there is room.
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisible()) {
            continue;
        }
        // The rectangle has the width of the text as drawn, not of the label, because text and
        // label need not be equally wide.
        const QRect text(label->pos(), QSize(label->fontMetrics().horizontalAdvance(label->text()),
                                             label->height()));
        // Group boxes are skipped because they surround other controls, and anything at most 2
        // pixels high because it is a line and not a control.
        for (const QWidget* other : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == label || !other->isVisible() || qobject_cast<const QGroupBox*>(other) ||
                other->height() <= 2) {
                continue;
            }
            EXPECT_FALSE(text.intersects(other->geometry()))
                << label->text().toStdString() << " meets " << other->metaObject()->className()
                << " at " << other->x() << "," << other->y();
        }
    }
    EXPECT_TRUE(fs::exists(app / "QAJTools.ini"));
    // Dialog units: a quarter of the average character width, an eighth of the height.
    EXPECT_EQ(platform::toPixels(QRect(280, 244, 50, 17), {7, 15}), QRect(490, 458, 88, 32));
}

TEST_F(DialogTest, EnterOnAStepButtonPressesThatButtonNotExit) {
    for (const char* tool : {"wav2mp3/Tools2"}) {
        fs::create_directories((app / tool).parent_path());
        // The stream is a temporary and closes at the end of the statement, so the script is
        // complete before it is made executable and started.
        std::ofstream(app / tool) << "#!/bin/sh\nexit 0\n";
        fs::permissions(app / tool, fs::perms::owner_all);
    }
    button(qaj::kIdStep2)->setFocus();
    QTest::keyClick(button(qaj::kIdStep2), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    // The pointer at step 3 proves that step 2 was pressed, and the visible dialog proves that
    // Exit was not.
    EXPECT_EQ(visiblePointer(), qaj::kIdPointerStep3);
}

TEST_F(DialogTest, SettingsItemOfTheContextMenuOpensTheSettingsDialog) {
    QString opened;
    // The timer has to be set before the trigger, because the settings dialog is modal and the
    // trigger does not return until it closes. The callback runs inside that dialog's own event
    // loop. If no dialog opens, the text stays empty and the last check fails.
    QTimer::singleShot(200, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = modal->windowTitle();
            modal->close();
        }
    });
    ASSERT_FALSE(dialog->actions().isEmpty());
    EXPECT_EQ(dialog->actions().first()->text(), QStringLiteral("Set QAJTools(&A)..."));
    EXPECT_EQ(dialog->actions().first()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_A));
    dialog->actions().first()->trigger();
    EXPECT_EQ(opened, QStringLiteral("Set QAJTools"));
}

TEST_F(DialogTest, StepButtonsMoveThePointerAndStartTheirTools) {
    for (const char* tool : {"Dav2idi/Sonoxa", "wav2mp3/Tools2"}) {
        fs::create_directories((app / tool).parent_path());
        std::ofstream(app / tool) << "#!/bin/sh\nexit 0\n";
        fs::permissions(app / tool, fs::perms::owner_all);
    }
    // Step 2 is pressed before step 1 on purpose: the pointer goes to the step after the button
    // pressed, so it can also move back.
    QTest::mouseClick(button(qaj::kIdStep2), Qt::LeftButton);
    EXPECT_EQ(visiblePointer(), qaj::kIdPointerStep3);
    EXPECT_EQ(edit(1020)->text(), QStringLiteral("当前:第二步: Wav转MP3"));
    QTest::mouseClick(button(qaj::kIdStep1), Qt::LeftButton);
    EXPECT_EQ(visiblePointer(), qaj::kIdPointerStep2);
    // Comparing the whole list also shows that step 2 gave no message.
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"open err"});  // no sonoxa.ini here
    EXPECT_EQ(prompter.captions.front(), "QAJTools");
}

// The encoder has no window of its own: its lines show in the status text as it runs, and a
// failure is said when it ends. The click returns at once.
TEST_F(DialogTest, Step2ShowsTheEncodersProgressAndItsEnd) {
    struct Case {
        const char* script;
        const char* lastLine;
        const char* message;  // nullptr: none
    };
    // The first script ends its last line without a newline, which must still be shown. The second
    // writes its last line to stderr, so both streams have to reach the status text, and its exit
    // code must appear in the message.
    const Case cases[] = {
        {"echo 'clip.wav: 50%'\nprintf 'clip.wav -> clip.mp3: 3.0 s'\nexit 0\n",
         "clip.wav -> clip.mp3: 3.0 s", nullptr},
        {"echo 'clip.wav: 25%'\necho 'cannot write clip.mp3' >&2\nexit 3\n",
         "cannot write clip.mp3", "The MP3 encoder failed (exit 3)\nMP3编码失败 (退出码 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Both cases use the same dialog and prompter, so messages from the one before must go.
        prompter.messages.clear();
        const auto tool = app / "wav2mp3" / "Tools2";
        fs::create_directories(tool.parent_path());
        // The pause keeps the script silent for a moment, so that the step's own status text can
        // be checked before the first output replaces it.
        std::ofstream(tool) << "#!/bin/sh\nsleep 0.2\n" << c.script;
        fs::permissions(tool, fs::perms::owner_all);
        QTest::mouseClick(button(qaj::kIdStep2), Qt::LeftButton);
        EXPECT_EQ(edit(1020)->text(), QStringLiteral("当前:第二步: Wav转MP3"));
        // The wait runs the event loop, without which the tool's output would not arrive. Ten
        // seconds is only an upper limit; it ends as soon as the text matches.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return edit(1020)->text() == QString::fromUtf8(c.lastLine); }, 10000))
            << edit(1020)->text().toStdString();
        if (c.message != nullptr) {
            // The message belongs to the end of the process and may come after its last line, so
            // it needs a wait of its own.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !prompter.messages.empty(); }, 10000));
            EXPECT_EQ(prompter.messages, std::vector<std::string>{c.message});
        } else {
            QTest::qWait(0);
            EXPECT_TRUE(prompter.messages.empty());
        }
    }
}

TEST_F(DialogTest, MarginAndStartTimeEdits) {
    // The first key gives 9, which is allowed. The second gives 99, which brings the message and
    // sets the field to the upper limit of 50.
    typeInto(1002, QStringLiteral("99"));  // right margin
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back(), "Please enter an integer between 0 and 50.");
    EXPECT_EQ(dialog->wizard().fields().m_nRight, 50);
    // The player is as wide as the left margin, the frame and the right margin together: 15 + 96 +
    // 50 = 161.
    EXPECT_EQ(dialog->sourcePlayer().geometry(), QRect(30, 30, 15 + 96 + 50, 94));

    prompter.messages.clear();
    typeInto(1001, QStringLiteral("0"));  // left margin
    // Zero is a valid margin and gives no message. The right margin keeps the corrected 50, so the
    // width is now 146.
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(dialog->sourcePlayer().width(), 0 + 96 + 50);

    // The time is corrected at every key: a user types over one digit at a time.
    auto typeAt = [&](int position, const QString& text) {
        // Selecting one character makes the key replace it in a single edit, so the text keeps its
        // eight characters. Deleting first and typing afterwards would pass through seven
        // characters and reset the time.
        edit(1007)->setSelection(position, 1);
        QTest::keyClicks(edit(1007), text);
    };
    // From 00:00:00, a 1 at position 4 gives 00:01:00, and a 3 at position 6 gives 00:01:30.
    typeAt(4, QStringLiteral("1"));
    typeAt(6, QStringLiteral("3"));
    EXPECT_EQ(edit(1007)->text(), QStringLiteral("00:01:30"));
    typeAt(2, QStringLiteral("7"));  // the separator comes back
    EXPECT_EQ(edit(1007)->text(), QStringLiteral("00:01:30"));
    typeAt(7, QStringLiteral("x"));
    EXPECT_EQ(edit(1007)->text(), QStringLiteral("00:00:00"));
    edit(1007)->setCursorPosition(8);
    QTest::keyClick(edit(1007), Qt::Key_Backspace);  // one character fewer
    EXPECT_EQ(edit(1007)->text(), QStringLiteral("00:00:00"));
}

TEST_F(DialogTest, ExitWritesTheSettingsAndEscDoesNot) {
    const auto before = testsupport::readFileBytes(app / "QAJTools.ini");
    // The option is changed in memory only, so the file and the settings now differ. Without that,
    // an unwanted write on Esc could go unnoticed.
    dialog->wizard().settings().colorChange = true;
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(testsupport::readFileBytes(app / "QAJTools.ini"), before);
    EXPECT_FALSE(dialog->isVisible());

    // Esc only hid the dialog. The object and its changed option live on, so the same dialog can
    // be shown again and left through Exit.
    dialog->show();
    QTest::mouseClick(button(qaj::kIdExit), Qt::LeftButton);
    // Byte 1 is the colour option, inside the first bracket.
    EXPECT_EQ(testsupport::readFileBytes(app / "QAJTools.ini")[1], '1');
}

// A screen reader names every field of the wizard and of its settings from their labels.
TEST_F(DialogTest, EveryFieldIsNamedForAScreenReader) {
    EXPECT_EQ(testsupport::namelessFields(*dialog), std::vector<std::string>{});
    qaj::gui::CSettingsDlg settingsDialog(dialog->wizard().settings(), dialog.get());
    EXPECT_EQ(testsupport::namelessFields(settingsDialog), std::vector<std::string>{});
}

TEST_F(DialogTest, SettingsDialogClicksTakeEffectAtOnce) {
    qaj::QajSettings& settings = dialog->wizard().settings();
    // The settings dialog works on the wizard's own settings object, so the checks below see a
    // click without any confirmation.
    qaj::gui::CSettingsDlg settingsDialog(settings, dialog.get());
    settingsDialog.show();
    EXPECT_EQ(settingsDialog.checkBox(1042)->text(), QStringLiteral("电影(单声道)"));
    EXPECT_FALSE(settingsDialog.checkBox(1043)->isVisible());
    auto click = [&](int id) {
        QCheckBox* box = settingsDialog.checkBox(id);
        // The click goes to the left end, where the box itself is drawn. A click in the middle,
        // the default, can miss if the widget is wider than its text.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    };
    click(1041);
    EXPECT_TRUE(settings.colorChange);
    click(1041);
    EXPECT_FALSE(settings.colorChange);
    click(1042);
    QTest::keyClick(&settingsDialog, Qt::Key_Escape);
    // Esc came after the click and does not take it back: closing this dialog in that way is not a
    // cancel.
    EXPECT_TRUE(settings.singleChannel);
}

TEST_F(DialogTest, VideoThatCannotPlayKeepsCountingAndStep4CleansUp) {
    fs::create_directories(work);
    // The content is no video at all, so the player finds nothing in it. The WAV file is there to
    // see step 4 delete it.
    std::ofstream(root / "noise.mpg") << std::string(20000, 'z');
    std::ofstream(work / "noise.wav") << "wave";
    // Step 3 asks for a video at once, so the answer must be queued before the click.
    prompter.openAnswers.push_back((root / "noise.mpg").string());
    QTest::mouseClick(button(qaj::kIdStep3), Qt::LeftButton);
    EXPECT_TRUE(dialog->wizard().capturing());
    EXPECT_FALSE(button(qaj::kIdStep1)->isEnabled());
    EXPECT_EQ(visiblePointer(), qaj::kIdPointerStep4);
    // The 1000 ms poll keeps counting while the player finds nothing to play.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The number follows the seven letters of Connect, as in Connect2. Two counts show
            // that the poll repeats; one could come from a single shot.
            const QString text = edit(1013)->text();
            return text.startsWith(QStringLiteral("Connect")) && text.mid(7).toInt() >= 2;
        },
        6000))
        << edit(1013)->text().toStdString();
    // Capturing is true from the click on, while started stays false because no playback was
    // found.
    EXPECT_FALSE(dialog->wizard().started());

    QTest::mouseClick(button(qaj::kIdStep4), Qt::LeftButton);
    EXPECT_FALSE(dialog->wizard().capturing());
    EXPECT_FALSE(fs::exists(work / "noise.wav"));
    // Step 4 leaves neither the sound file nor the frame file behind, unlike a cancel or Esc,
    // which keep the frame file.
    EXPECT_FALSE(fs::exists(work / "mydat.m00"));
    EXPECT_TRUE(button(qaj::kIdStep1)->isEnabled());
    EXPECT_EQ(visiblePointer(), qaj::kIdPointerStep1);
}

TEST_F(DialogTest, FilmEditingSecondPressStartsGrabbingAtThePlayersSecond) {
    const auto video = testsupport::copyOfTestMedia("red-6s-silent.mpg", root.path(), "red.mpg");
    prompter.openAnswers.push_back(video.string());
    QTest::mouseClick(button(qaj::kIdFilmEditing), Qt::LeftButton);
    ASSERT_TRUE(dialog->wizard().capturing());
    EXPECT_TRUE(dialog->wizard().filmEditing());
    EXPECT_TRUE(edit(1020)->text().isEmpty());  // no Step 3 status while choosing the moment
    // The second press comes two seconds into the video, as a person would choose the moment.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dialog->sourcePlayer().GetControls().GetCurrentPosition() >= 2.0; }, 10000));
    QTest::mouseClick(button(qaj::kIdFilmEditing), Qt::LeftButton);
    EXPECT_FALSE(dialog->wizard().filmEditing());
    // Polling once a second, a picture every 125 ms: 8 records a second of video.
    const auto* poll = dialog->findChild<QTimer*>(QStringLiteral("pollTimer"));
    const auto* grab = dialog->findChild<QTimer*>(QStringLiteral("captureTimer"));
    ASSERT_NE(poll, nullptr);
    ASSERT_NE(grab, nullptr);
    EXPECT_TRUE(poll->isActive());
    EXPECT_EQ(poll->interval(), 1000);
    EXPECT_TRUE(grab->isActive());
    EXPECT_EQ(grab->interval(), 125);
    EXPECT_FALSE(button(qaj::kIdFilmEditing)->isEnabled());
    const double position = dialog->sourcePlayer().GetControls().GetCurrentPosition();
    EXPECT_GE(dialog->wizard().startSecond(), 1);
    EXPECT_LE(dialog->wizard().startSecond(), static_cast<int>(position));
    // Records are being appended.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            std::error_code ec;
            return edit(1020)->text() == QStringLiteral("当前: 正在制作QAJ") &&
                   fs::file_size(work / "mydat.m00", ec) > 512u;
        },
        5000))
        << edit(1020)->text().toStdString();

    // Esc ends the capture without a clip and without touching the settings file.
    const auto settingsBefore = testsupport::readFileBytes(app / "QAJTools.ini");
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->wizard().capturing());
    EXPECT_TRUE(fs::exists(work / "mydat.m00"));
    EXPECT_EQ(testsupport::readFileBytes(app / "QAJTools.ini"), settingsBefore);
}

TEST_F(DialogTest, FilmEditingPressCancelsACaptureStartedWithStep3) {
    const auto video = testsupport::copyOfTestMedia("red-3s-silent.mpg", root.path(), "red.mpg");
    prompter.openAnswers.push_back(video.string());
    QTest::mouseClick(button(qaj::kIdStep3), Qt::LeftButton);
    ASSERT_TRUE(dialog->wizard().capturing());
    QTest::mouseClick(button(qaj::kIdFilmEditing), Qt::LeftButton);
    EXPECT_FALSE(dialog->wizard().capturing());
    EXPECT_FALSE(dialog->wizard().filmEditing());
    EXPECT_TRUE(button(qaj::kIdStep3)->isEnabled());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("QAJ Tools"));
    EXPECT_TRUE(fs::exists(work / "mydat.m00"));  // a cancel keeps the frame file
}

}  // namespace
