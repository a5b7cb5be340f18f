/*
 * Drives ClipWizard through whole user sessions without a window: a RecordingView logs what the
 * wizard shows and asks, and hands back answers queued by the test. The usual order is
 * OnInitDialog, an MP3 in the working folder, beginCapture, markStarted, some appendFrame calls,
 * then OnStep4Finish, which merges the MP3 with the frame file mydat.m00 into a clip. Tests then
 * compare the view's log, the wizard's state and the files on disk. Much of the checking is about
 * which files remain after success, cancellation or failure.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "platform/process/Process.h"
#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/ClipWizard.h"
#include "qajtools/core/UserTexts.h"
#include "tests/qajtools/RecordingView.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestMediaTable.h"

namespace {

namespace fs = std::filesystem;
using qaj::ClipWizard;
using qaj::MergeResult;

// Gives a test its own application folder, working folder, view and wizard. The members are built
// in the order written: the paths need `root`, and the wizard needs the paths and the view, so
// that order must stay.
class ClipWizardTest : public testing::Test {
  protected:
    testsupport::TempDir root;
    fs::path app = root / "app";
    fs::path work = root / "QAJ";
    testsupport::RecordingView view;
    ClipWizard wizard{view, {app, work}};

    // Only the application folder is made here. The working folder is left for OnInitDialog to
    // create, which the first test checks.
    void SetUp() override { fs::create_directories(app); }

    // An executable script that records the folder it was started in.
    fs::path fakeProgram(const fs::path& program, const fs::path& marker) {
        fs::create_directories(program.parent_path());
        // The stream is a temporary, closed at the end of this statement. That matters because
        // Linux refuses to execute a file that is still open for writing.
        std::ofstream(program) << "#!/bin/sh\npwd > '" << marker.string() << "'\n";
        fs::permissions(program, fs::perms::owner_all);
        return marker;
    }

    // The program writes its line some time after it starts: wait for the whole line.
    static std::string waitForText(const fs::path& file) {
        std::string line;
        // Up to 500 tries with 10 ms between them, so about five seconds before giving up.
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(file);
            // getline sets eof when the text ends without a newline, so a half-written line is not
            // accepted. The file is opened anew on each try to see what has been added.
            if (std::getline(in, line) && !in.eof()) {
                return line;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return line;
    }

    // Encodes generated sound at a constant rate, so that seconds map to byte offsets: 48 kbit/s
    // is 6000 bytes a second. The -t option leaves out LAME's information frame, so the file
    // starts with sound. The file goes into the working folder, where a name matching the video's
    // lets the wizard find it without asking.
    fs::path makeMp3(const std::string& name, int kbps, int seconds) {
        fs::create_directories(work);
        const auto wav = testsupport::testMedia(testsupport::clipSoundWav(seconds));
        const auto mp3 = work / name;
        EXPECT_EQ(platform::runAndWait({"/usr/bin/lame",
                                        {"--quiet", "--cbr", "-t", "-b", std::to_string(kbps),
                                         wav.string(), mp3.string()},
                                        {}}),
                  0);
        return mp3;
    }

    // Starts a capture of `video` and appends `seconds` seconds of solid pictures.
    void capture(const std::string& video, int fromSecond, int seconds) {
        // A failed ASSERT leaves only this helper, not the test that called it, so a test may go
        // on with no capture running.
        ASSERT_TRUE(wizard.beginCapture(video));
        wizard.markStarted();
        // One opaque red 96x64 picture, used for all the frames. A single colour makes the stored
        // picture bytes predictable.
        std::vector<std::uint32_t> red(96 * 64, 0xffff0000u);
        for (int s = fromSecond; s < fromSecond + seconds; ++s) {
            // Eight pictures a second, each tagged with the second it belongs to; the merge uses
            // these tags to line pictures up with the sound.
            for (int k = 0; k < 8; ++k) {
                ASSERT_TRUE(wizard.appendFrame({red.data(), 96, 64, 96}, 0, 0, s));
            }
        }
    }
};

TEST_F(ClipWizardTest, FirstStartShowsChineseTextsAndDefaults) {
    EXPECT_EQ(wizard.OnInitDialog(), qaj::SettingsSource::Created);
    EXPECT_TRUE(fs::exists(app / "QAJTools.ini"));
    EXPECT_TRUE(fs::is_directory(work));
    EXPECT_EQ(view.title, qaj::texts::kWindowTitle);
    EXPECT_EQ(view.texts.size(), 14u);
    EXPECT_EQ(view.texts[qaj::kIdStep2], "第二步: Wav转MP3 ");
    EXPECT_EQ(view.texts[qaj::kIdExit], "退出");
    EXPECT_EQ(view.shown.m_nLeft, 15);
    EXPECT_EQ(view.shown.m_nBottom, 15);
    EXPECT_EQ(view.shown.m_strStartTime, "00:00:00");
    // 96 x 64 pixels at two bytes each is 12288, plus two bytes for the second's tag.
    EXPECT_EQ(wizard.recordBytes(), 12290u);
}

TEST_F(ClipWizardTest, StepPointerShowsExactlyTheNextStep) {
    const std::pair<int, int> cases[] = {{1, qaj::kIdPointerStep2},
                                         {2, qaj::kIdPointerStep3},
                                         {3, qaj::kIdPointerStep4},
                                         {4, qaj::kIdPointerStep1}};
    for (const auto& [step, pointer] : cases) {
        wizard.ShowStepPointer(step);
        EXPECT_EQ(view.visiblePointer(), pointer) << step;
    }
    // A step outside 1 to 4 falls back to the first pointer.
    wizard.ShowStepPointer(7);
    EXPECT_EQ(view.visiblePointer(), qaj::kIdPointerStep1);
}

TEST_F(ClipWizardTest, Step1PatchesTheConverterAndStartsItInItsFolder) {
    fs::create_directories(app / "Dav2idi");
    fs::copy_file(testsupport::shippedConverterSettings(), app / "Dav2idi" / "sonoxa.ini");
    const auto marker = fakeProgram(app / "Dav2idi" / "Sonoxa", root / "sonoxa.pwd");
    wizard.OnInitDialog();
    // Set after OnInitDialog, which loads the settings and would replace it. The choice must reach
    // the converter's own settings file before the converter starts.
    wizard.settings().singleChannel = true;

    wizard.OnStep1GetWav();
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.shown.m_strStatus, qaj::texts::kStep1Status);
    EXPECT_EQ(view.visiblePointer(), qaj::kIdPointerStep2);
    // The converter is started without waiting for it, so its marker may appear only after
    // OnStep1GetWav has returned.
    EXPECT_EQ(waitForText(marker), (app / "Dav2idi").string());
    const auto ini = testsupport::readFileBytes(app / "Dav2idi" / "sonoxa.ini");
    EXPECT_EQ(ini[25], '1');
    EXPECT_NE(std::string(ini.begin(), ini.end()).find("OUTWAVFORMAT=13"), std::string::npos);
}

TEST_F(ClipWizardTest, Step1WithoutConverterSettingsSaysSoAndStillStartsIt) {
    const auto marker = fakeProgram(app / "Dav2idi" / "Sonoxa", root / "sonoxa.pwd");
    wizard.OnInitDialog();
    wizard.OnStep1GetWav();
    // A missing settings file is reported but does not stop Step 1: the marker below shows that
    // the converter still ran.
    EXPECT_EQ(view.messages, std::vector<std::string>{"open err"});
    EXPECT_EQ(waitForText(marker), (app / "Dav2idi").string());
}

// Installed where the user cannot write: both settings files become the user's own copies,
// which the converter started next reads, and the installed folder is left as it was.
TEST_F(ClipWizardTest, ReadOnlyInstallKeepsBothSettingsFilesInTheUsersConfig) {
    const fs::path config = root / "config";
    // Set before OnInitDialog, because that call already has to decide where the settings file
    // goes.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const auto installedIni = testsupport::shippedConverterSettings();
    fs::create_directories(app / "Dav2idi");
    fs::copy_file(installedIni, app / "Dav2idi" / "sonoxa.ini");
    fakeProgram(app / "Dav2idi" / "Sonoxa", root / "sonoxa.pwd");
    const auto noWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const auto& folder : {app, app / "Dav2idi"}) {
        // Write permission is taken from the folders, which is what stops new files from being
        // created in them.
        fs::permissions(folder, noWrite, fs::perm_options::remove);
    }

    EXPECT_EQ(wizard.OnInitDialog(), qaj::SettingsSource::Created);
    wizard.settings().singleChannel = true;
    wizard.OnStep1GetWav();
    // Leaving with OK writes the wizard's own settings, so both files have been through a save by
    // the time they are checked.
    wizard.OnOK();

    // Write permission is given back before any later check, because files cannot be deleted from
    // a folder that is not writable and the temporary tree has to go at the end.
    for (const auto& folder : {app, app / "Dav2idi"}) {
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    }
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(view.messages.empty());
    EXPECT_FALSE(fs::exists(app / "QAJTools.ini"));
    EXPECT_TRUE(fs::exists(config / "QAJTools" / "QAJTools.ini"));
    EXPECT_EQ(testsupport::readFileBytes(app / "Dav2idi" / "sonoxa.ini"),
              testsupport::readFileBytes(installedIni));
    const auto copy = testsupport::readFileBytes(config / "Sonoxa" / "sonoxa.ini");
    EXPECT_NE(std::string(copy.begin(), copy.end()).find("OUTWAVFORMAT=13"), std::string::npos);
}

TEST_F(ClipWizardTest, Step2FollowsTheEncoderInItsOwnFolder) {
    wizard.OnInitDialog();
    wizard.OnStep2WavToMp3();
    EXPECT_EQ(view.shown.m_strStatus, qaj::texts::kStep2Status);
    EXPECT_EQ(view.visiblePointer(), qaj::kIdPointerStep3);
    ASSERT_EQ(view.followed.size(), 1U);
    // The first path is the program to follow and the second is the folder it runs in, here the
    // program's parent.
    EXPECT_EQ(view.followed[0].first, app / "wav2mp3" / "Tools2");
    EXPECT_EQ(view.followed[0].second, app / "wav2mp3");

    // Its lines become the status text; blank ones change nothing.
    wizard.OnToolOutput("clip.wav: 50%\r");
    EXPECT_EQ(view.shown.m_strStatus, "clip.wav: 50%");
    wizard.OnToolOutput("   ");
    EXPECT_EQ(view.shown.m_strStatus, "clip.wav: 50%");
    // Exit code 0 ends quietly; any message box here would be wrong. Code 3 below must be named in
    // both languages.
    wizard.OnToolEnded(0);
    EXPECT_TRUE(view.messages.empty());
    wizard.OnToolEnded(3);
    EXPECT_EQ(view.messages,
              std::vector<std::string>{"The MP3 encoder failed (exit 3)\nMP3编码失败 (退出码 3)"});
}

TEST_F(ClipWizardTest, CaptureAndFinishWriteTheClipAndRemoveIntermediates) {
    wizard.OnInitDialog();
    const auto mp3 = makeMp3("clip.mp3", 48, 10);
    std::ofstream(work / "clip.wav") << "wave";
    // The capture begins at second 2, but the merge starts one second later, at 3, which is why
    // the clip's sound is compared from byte 3 x 6000 = 18000 of the MP3.
    wizard.fields().m_strStartTime = "00:00:02";
    view.saveAnswers.push_back((work / "clip.QAJ").string());
    bool step4DisabledWhileMerging = true;
    bool secondCaptureRefused = true;
    // Runs whenever the wizard lets the view handle events during the merge. Both flags start true
    // and can only turn false, so one bad moment is remembered; the pump count below shows that
    // there were such moments.
    view.onPump = [&] {
        step4DisabledWhileMerging = step4DisabledWhileMerging && !view.enabled[qaj::kIdStep4];
        // A click on Step 3 or film editing while the merge runs must not touch its frame file.
        secondCaptureRefused = secondCaptureRefused && !wizard.beginCapture("/videos/other.mpg");
    };

    capture("/videos/clip.mpg", 2, 7);
    EXPECT_EQ(view.title, "/videos/clip.mpg");
    EXPECT_FALSE(view.enabled[qaj::kIdStep3]);
    EXPECT_EQ(wizard.startSecond(), 2);
    EXPECT_EQ(wizard.settings().lastFolder, "/videos");
    EXPECT_TRUE(view.questions.empty());  // the MP3 is there

    // Drops the texts of the earlier steps, so that the positions counted below start from the
    // finish.
    view.statusHistory.clear();
    EXPECT_EQ(wizard.OnStep4Finish(), MergeResult::Written);
    EXPECT_TRUE(step4DisabledWhileMerging);
    EXPECT_TRUE(secondCaptureRefused);
    EXPECT_EQ(wizard.startSecond(), 3);  // the merge keeps the second it started from
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], "  " + (work / "clip.QAJ").string() + "  制作完成!!!");
    // Shown: the capture's status, the first waiting text, one text a unit, the done text.
    // The unit texts cycle from 3 to 21 stops and back to 2; one pump, then three a unit.
    const std::size_t units = view.statusHistory.size() - 3;
    ASSERT_GT(units, 20u);
    EXPECT_EQ(view.statusHistory[1], "请等待...");
    for (std::size_t k = 1; k <= units; ++k) {
        EXPECT_EQ(view.statusHistory[1 + k], "请等待" + std::string(k % 20 + 2, '.')) << k;
    }
    EXPECT_EQ(view.pumps, 1 + 3 * static_cast<int>(units));

    EXPECT_EQ(view.shown.m_strStatus, view.messages[0]);
    ASSERT_EQ(view.saveRequests.size(), 1u);
    EXPECT_EQ(view.saveRequests[0].presetName, "clip.QAJ");
    EXPECT_EQ(view.saveRequests[0].title, "Save QAJ Files");

    const auto clip = testsupport::readFileBytes(work / "clip.QAJ");
    ASSERT_GT(clip.size(), 0u);
    EXPECT_EQ(clip.size() % qaj::clip::kUnitBytes, 0u);
    const auto sound = testsupport::readFileBytes(mp3);
    // A unit opens with 1024 bytes of sound, so the first picture starts at byte 1024 of the clip.
    EXPECT_TRUE(std::equal(clip.begin(), clip.begin() + 1024, sound.begin() + 3 * 6000));
    EXPECT_EQ(clip[1024], 0x00);  // red, colour option off
    EXPECT_EQ(clip[1025], 0x1F);

    // The WAV and the frame file can be made again and are removed after a good merge; the MP3 is
    // kept.
    EXPECT_FALSE(fs::exists(work / "clip.wav"));
    EXPECT_FALSE(fs::exists(work / "mydat.m00"));
    EXPECT_TRUE(fs::exists(mp3));
    // The wizard must be back in its starting state, ready for another clip: no capture, the plain
    // title, the buttons enabled and the pointer at Step 1.
    EXPECT_FALSE(wizard.capturing());
    EXPECT_EQ(view.title, "QAJ Tools");
    EXPECT_TRUE(view.enabled[qaj::kIdStep3] && view.enabled[qaj::kIdFilmEditing]);
    EXPECT_TRUE(view.enabled[qaj::kIdStep4]);
    EXPECT_EQ(view.visiblePointer(), qaj::kIdPointerStep1);
    EXPECT_GT(view.pumps, 3);
}

TEST_F(ClipWizardTest, FinishBeforeAnyPictureDeletesTemporariesWithoutMerging) {
    wizard.OnInitDialog();
    fs::create_directories(work);
    std::ofstream(work / "clip.wav") << "wave";
    // markStarted is not called, so the player has delivered nothing yet. That makes the finish
    // below a clean-up, with no merge and no question about where to save.
    ASSERT_TRUE(wizard.beginCapture("/videos/clip.mpg"));  // the user said yes: no MP3
    EXPECT_EQ(view.questions.size(), 1u);
    wizard.OnStep4Finish();
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(view.saveRequests.empty());
    EXPECT_FALSE(fs::exists(work / "clip.wav"));
    EXPECT_FALSE(fs::exists(work / "mydat.m00"));
    EXPECT_EQ(view.visiblePointer(), qaj::kIdPointerStep1);
}

TEST_F(ClipWizardTest, FinishWithoutCaptureChangesOnlyTheFilmEditingFlag) {
    wizard.OnInitDialog();
    wizard.setFilmEditing(true);
    // A copy of the button states from before the call, so that any change the finish makes to
    // them shows up.
    const auto before = view.enabled;
    wizard.OnStep4Finish();
    EXPECT_FALSE(wizard.filmEditing());
    EXPECT_EQ(view.enabled, before);
    EXPECT_EQ(view.timerKills, 0);
}

TEST_F(ClipWizardTest, DecliningTheMissingAudioQuestionStartsNothing) {
    wizard.OnInitDialog();
    view.yesAnswer = false;
    wizard.setFilmEditing(true);
    EXPECT_FALSE(wizard.beginCapture("/videos/clip.mpg"));
    EXPECT_EQ(view.questions, std::vector<std::string>{"没有转换WAV/MP3,继续吗?"});
    // Saying no also ends film editing, so the wizard is not left waiting for a video that was
    // refused.
    EXPECT_FALSE(wizard.filmEditing());
    EXPECT_FALSE(wizard.capturing());
    EXPECT_FALSE(fs::exists(work / "mydat.m00"));
}

TEST_F(ClipWizardTest, UnwritableWorkingFolderCannotCreateTheFrameFile) {
    wizard.OnInitDialog();
    fs::create_directories(work / "mydat.m00");  // a folder where the file should go
    EXPECT_FALSE(wizard.beginCapture("/videos/clip.mpg"));
    EXPECT_EQ(view.messages, std::vector<std::string>{"Create File Error!"});
    EXPECT_FALSE(wizard.capturing());
}

TEST_F(ClipWizardTest, OtherBitrateWarnsAndStillWrites) {
    wizard.OnInitDialog();
    const auto mp3 = makeMp3("clip.mp3", 64, 4);
    view.saveAnswers.push_back((work / "out.QAJ").string());
    capture("clip.avi", 0, 3);
    wizard.OnStep4Finish();
    // The warning comes first and the completion text second: a wrong bitrate is reported but does
    // not stop the merge.
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(view.messages[0], "Warnning 64: " + mp3.string() + " is not qaj audios files!!");
    EXPECT_TRUE(fs::exists(work / "out.QAJ"));
}

TEST_F(ClipWizardTest, MissingMp3AsksForOneAndCancelKeepsTheFrames) {
    wizard.OnInitDialog();
    capture("/videos/clip.mpg", 0, 2);
    // No answer is queued for the file dialog, which counts as cancelling it.
    wizard.OnStep4Finish();
    ASSERT_EQ(view.openRequests.size(), 1u);
    EXPECT_EQ(view.openRequests[0].filter, "mp3 Files(*.mp3)|*.mp3|All Files (*.*)|*.*||");
    EXPECT_EQ(view.openRequests[0].initialFolder, work.string());
    EXPECT_TRUE(wizard.fields().m_strStatus.empty());
    // Cancelling keeps the captured pictures, so the person can supply an MP3 and try again.
    EXPECT_TRUE(fs::exists(work / "mydat.m00"));
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(ClipWizardTest, VideoDialogStartsInTheLastFolderAndCancelEndsFilmEditing) {
    // The fixed part of the settings line, padded with spaces, takes 20 characters, and the last
    // folder is read from there on.
    std::ofstream(app / "QAJTools.ini") << "[0][0]96x64C2X0     /films";
    wizard.OnInitDialog();
    wizard.setFilmEditing(true);
    EXPECT_FALSE(wizard.chooseVideo());
    ASSERT_EQ(view.openRequests.size(), 1u);
    EXPECT_EQ(view.openRequests[0].title, "Select Vedio Files");
    EXPECT_EQ(view.openRequests[0].filter,
              "mpg Files(*.mpg;*.dat;*.wmv;*.avi)|*.mpg;*.dat;*.avi;*.wmv|All Files (*.*)|*.*||");
    EXPECT_EQ(view.openRequests[0].initialFolder, "/films");
    // Cancelling the video dialog ends film editing, just as refusing the missing sound does.
    EXPECT_FALSE(wizard.filmEditing());
    view.openAnswers.push_back("/films/a.avi");
    EXPECT_EQ(wizard.chooseVideo(), "/films/a.avi");
}

TEST_F(ClipWizardTest, Mp3WithoutSyncAndLostFrameFile) {
    wizard.OnInitDialog();
    fs::create_directories(work);
    // The bytes are all 0x11, so no MPEG frame header, which begins with 0xFF, can be found and
    // the bitrate is reported as 0.
    testsupport::writeFileBytes(work / "clip.mp3", std::vector<std::uint8_t>(9000, 0x11));
    capture("/videos/clip.mpg", 0, 2);
    // Removed after the capture, so the finish fails when it opens the file again by name. The
    // message order shows that the MP3 is examined before the frame file, and the save dialog
    // would come only after both.
    fs::remove(work / "mydat.m00");
    wizard.OnStep4Finish();
    EXPECT_EQ(
        view.messages,
        (std::vector<std::string>{
            "err2", "Warnning 0: " + (work / "clip.mp3").string() + " is not qaj audios files!!",
            "Open mydat error"}));
    EXPECT_TRUE(view.saveRequests.empty());
    EXPECT_TRUE(fs::exists(work / "clip.mp3"));
}

TEST_F(ClipWizardTest, ChosenMp3ThatCannotBeOpened) {
    wizard.OnInitDialog();
    capture("/videos/clip.mpg", 0, 2);
    // There is no MP3 named after the video, so the finish asks for one and gets a path that does
    // not exist.
    view.openAnswers.push_back((root / "nowhere.mp3").string());
    wizard.OnStep4Finish();
    EXPECT_EQ(view.messages, std::vector<std::string>{"Open mp3 error"});
}

TEST_F(ClipWizardTest, UpperCaseMp3IsFoundAndCancelledSaveWritesNothing) {
    wizard.OnInitDialog();
    // The video is clip.mpg, so finding this file takes a search that ignores letter case. The
    // proposed clip name then follows the MP3's spelling, not the video's.
    makeMp3("CLIP.MP3", 48, 3);
    capture("/videos/clip.mpg", 0, 2);
    wizard.OnStep4Finish();  // no save answer: cancelled
    EXPECT_TRUE(view.openRequests.empty());
    ASSERT_EQ(view.saveRequests.size(), 1u);
    EXPECT_EQ(view.saveRequests[0].presetName, "CLIP.QAJ");
    EXPECT_FALSE(fs::exists(work / "CLIP.QAJ"));
    EXPECT_TRUE(fs::exists(work / "mydat.m00"));
}

TEST_F(ClipWizardTest, OutputThatCannotBeCreatedLeavesNothing) {
    wizard.OnInitDialog();
    makeMp3("clip.mp3", 48, 3);
    capture("/videos/clip.mpg", 0, 2);
    view.saveAnswers.push_back((root / "no" / "such" / "folder.QAJ").string());
    wizard.OnStep4Finish();
    EXPECT_EQ(view.messages.back(), "Crate QAJ error");
    // The missing parent folders must not be created just to make the save succeed.
    EXPECT_FALSE(fs::exists(root / "no"));
}

// Nothing reaches the clip: no clip is written, the person is told why, and the capture's
// files stay for another try.
TEST_F(ClipWizardTest, EmptyClipIsNotWrittenAndTheCaptureStays) {
    struct Case {
        const char* name;
        std::size_t mp3Bytes;  // 0: a real 3 s MP3
        int capturedSeconds;
    };
    const Case cases[] = {
        {"frame file without records", 0, 0},
        {"MP3 shorter than the start second", 5000, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one wizard and one view, so files and messages of the case before are
        // cleared first. OnInitDialog then makes the working folder again.
        fs::remove_all(work);
        view.messages.clear();
        wizard.OnInitDialog();
        if (c.mp3Bytes == 0) {
            makeMp3("clip.mp3", 48, 3);
        } else {
            fs::create_directories(work);
            // The capture starts at second 0, so the merge begins at second 1, byte 6000. These
            // 5000 bytes end before that and leave no sound to write.
            testsupport::writeFileBytes(work / "clip.mp3",
                                        std::vector<std::uint8_t>(c.mp3Bytes, 0));
        }
        std::ofstream(work / "clip.wav") << "wave";
        if (c.capturedSeconds == 0) {
            // Marked as started but given no picture, so this finish does go on to the merge,
            // unlike one that comes before the start.
            ASSERT_TRUE(wizard.beginCapture("/videos/clip.mpg"));
            wizard.markStarted();
        } else {
            capture("/videos/clip.mpg", 0, c.capturedSeconds);
        }
        view.saveAnswers.push_back((work / "clip.QAJ").string());
        EXPECT_EQ(wizard.OnStep4Finish(), MergeResult::Empty);
        ASSERT_FALSE(view.messages.empty());
        // Only the last message is compared, because the zero-filled MP3 may first bring warnings
        // of its own. The loop below makes sure that completion is not announced among them.
        EXPECT_EQ(view.messages.back(), qaj::texts::kEmptyClipError);
        for (const auto& m : view.messages) {
            EXPECT_EQ(m.find("制作完成"), std::string::npos) << m;
        }
        EXPECT_FALSE(fs::exists(work / "clip.QAJ"));
        EXPECT_TRUE(fs::exists(work / "clip.wav"));
        EXPECT_TRUE(fs::exists(work / "mydat.m00"));
        EXPECT_TRUE(view.enabled[qaj::kIdStep4]);
    }
}

// The MP3 the person picked lives outside the working folder, beside a WAV of their own whose
// name differs only in letter case: the merge removes Step 1's WAV and the frame file only.
TEST_F(ClipWizardTest, FinishedMergeNeverDeletesAFileOutsideTheWorkingFolder) {
    wizard.OnInitDialog();
    const auto music = root / "Music";
    fs::create_directories(music);
    // The encoder helper writes into the working folder, so the file is moved out to where a
    // person might keep it.
    fs::rename(makeMp3("elsewhere.mp3", 48, 3), music / "Song.mp3");
    std::ofstream(music / "song.WAV") << "the person's own song";
    // Named after the video and placed in the working folder, so this is the WAV the finish may
    // delete.
    std::ofstream(work / "clip.wav") << "Step 1's sound";
    capture("/videos/clip.mpg", 0, 3);
    view.openAnswers.push_back((music / "Song.mp3").string());
    view.saveAnswers.push_back((work / "clip.QAJ").string());
    EXPECT_EQ(wizard.OnStep4Finish(), MergeResult::Written);
    EXPECT_TRUE(fs::exists(music / "song.WAV"));
    EXPECT_TRUE(fs::exists(music / "Song.mp3"));
    EXPECT_FALSE(fs::exists(work / "clip.wav"));
    EXPECT_FALSE(fs::exists(work / "mydat.m00"));
    EXPECT_GT(fs::file_size(work / "clip.QAJ"), 0u);
}

TEST_F(ClipWizardTest, OtherCaptureSizesAreNotCaptured) {
    std::ofstream(app / "QAJTools.ini") << "[0][0]80x60C2X0     ";
    wizard.OnInitDialog();
    // 80 x 60 x 2 + 2 = 9602: the size follows the settings, even though a capture at that size is
    // refused before a frame file is made.
    EXPECT_EQ(wizard.recordBytes(), 9602u);
    makeMp3("clip.mp3", 48, 3);
    EXPECT_FALSE(wizard.beginCapture("/videos/clip.mpg"));
    EXPECT_EQ(view.messages, std::vector<std::string>{"Frame size 80x60: QAJ clips need 96x64"});
    EXPECT_FALSE(fs::exists(work / "mydat.m00"));
}

TEST_F(ClipWizardTest, WriteErrorInTheMergeKeepsTheCaptureAndLeavesNoClip) {
    wizard.OnInitDialog();
    // The MP3, the WAV and the frame file must be complete before the limit is set. The MP3 alone
    // is around 48,000 bytes and the frames take 56 x 12290, both above the limit.
    makeMp3("clip.mp3", 48, 8);
    std::ofstream(work / "clip.wav") << "wave";
    capture("/videos/clip.mpg", 0, 7);
    view.saveAnswers.push_back((work / "clip.QAJ").string());
    // A file-size limit makes the clip's writes fail part way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 39,936 bytes, room for three units of 1024 sound bytes plus 12288 picture bytes. Only the
    // soft limit is lowered, so the old value can be set again afterwards.
    small.rlim_cur = 3 * 13312;
    setrlimit(RLIMIT_FSIZE, &small);
    const MergeResult result = wizard.OnStep4Finish();
    // Restored before the checks, so that nothing written from here on runs into the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(result, MergeResult::Failed);
    EXPECT_EQ(view.messages.back(), "Crate QAJ error");
    EXPECT_FALSE(fs::exists(work / "clip.QAJ"));
    // A leftover under the temporary .part name would count as half a clip too, even if clip.QAJ
    // itself is absent.
    for (const auto& entry : fs::directory_iterator(work)) {
        EXPECT_FALSE(entry.path().string().ends_with(".part")) << "half a clip left behind";
    }
    EXPECT_TRUE(fs::exists(work / "mydat.m00"));
    EXPECT_TRUE(fs::exists(work / "clip.wav"));
    EXPECT_TRUE(view.enabled[qaj::kIdStep4]);
}

TEST_F(ClipWizardTest, UnreadableFrameFileIsNotTakenAsMerged) {
    wizard.OnInitDialog();
    makeMp3("clip.mp3", 48, 3);
    capture("/videos/clip.mpg", 0, 2);
    fs::remove(work / "mydat.m00");
    fs::create_directories(work / "mydat.m00");  // opens, but every read fails
    view.saveAnswers.push_back((work / "clip.QAJ").string());
    // Failed, not Empty: a read error must not pass for a frame file that merely has no records.
    EXPECT_EQ(wizard.OnStep4Finish(), MergeResult::Failed);
    EXPECT_EQ(view.messages.back(), "Open mydat error");
    EXPECT_FALSE(fs::exists(work / "clip.QAJ"));
    EXPECT_TRUE(fs::exists(work / "mydat.m00"));
}

TEST_F(ClipWizardTest, EditsReachTheFieldsAndTheGeometry) {
    wizard.OnInitDialog();
    // 99 is above the limit, so the field ends at 50 and the call returns false.
    EXPECT_FALSE(wizard.OnMarginChange(qaj::MarginSide::Right, 99));
    EXPECT_EQ(wizard.fields().m_nRight, 50);
    // False does not mean that the value was dropped: 60 stays in the field and counts in the
    // rectangle below.
    EXPECT_FALSE(wizard.OnMarginChange(qaj::MarginSide::Top, 60));
    EXPECT_EQ(wizard.fields().m_nTop, 60);
    EXPECT_TRUE(wizard.OnMarginChange(qaj::MarginSide::Left, 0));
    EXPECT_TRUE(wizard.OnMarginChange(qaj::MarginSide::Bottom, 5));
    // The last two numbers are the picture size plus its margins: 96 + 0 + 50 = 146 and 64 + 60 +
    // 5 = 129.
    EXPECT_EQ(wizard.geometry().sourcePlayer(), (qaj::Rect{30, 30, 146, 129}));
    // Whatever stands at the two separator places becomes a colon. The next input is one character
    // short, so the whole time falls back to zero.
    wizard.OnStartTimeChange("12a34b56");
    EXPECT_EQ(view.shown.m_strStartTime, "12:34:56");
    wizard.OnStartTimeChange("12:34:5");
    EXPECT_EQ(view.shown.m_strStartTime, "00:00:00");
}

TEST_F(ClipWizardTest, StartTimeIsCappedAndStoredInTheHeader) {
    wizard.OnInitDialog();
    wizard.fields().m_strStartTime = "99:99:99";
    view.yesAnswer = true;
    ASSERT_TRUE(wizard.beginCapture("/videos/clip.mpg"));
    EXPECT_EQ(view.shown.m_strStartTime, "59:59:59");
    // Each part is capped at 59 by itself, which gives 212400 + 3540 + 59 = 215999 seconds.
    EXPECT_EQ(wizard.startSecond(), 59 * 3600 + 59 * 60 + 59);
    wizard.setFilmEditing(true);
    // The argument becomes the duration shown. Cancelling clears the file name and the start time,
    // but leaves the frame file on disk, which is how its header can be read below.
    wizard.cancelCapture("00:10");
    EXPECT_EQ(view.title, "QAJ Tools");
    EXPECT_FALSE(wizard.filmEditing());
    EXPECT_TRUE(wizard.fileName().empty());
    EXPECT_FALSE(wizard.capturing());
    const auto header = testsupport::readFileBytes(work / "mydat.m00");
    ASSERT_GE(header.size(), 512u);
    EXPECT_EQ(header[256], 59);
    EXPECT_EQ(header[258], 59);
    EXPECT_EQ(view.shown.m_strStartTime, "00:00:00");
    EXPECT_EQ(view.shown.m_strDuration, "00:10");
    EXPECT_TRUE(view.enabled[qaj::kIdStep1]);
}

TEST_F(ClipWizardTest, ExitWritesTheSettingsAndEscDoesNot) {
    wizard.OnInitDialog();
    const auto created = testsupport::readFileBytes(app / "QAJTools.ini");
    wizard.settings().colorChange = true;
    // Leaving with Esc drops the changed option, so the file must still match the bytes written at
    // the first start.
    wizard.OnCancel("");
    EXPECT_EQ(testsupport::readFileBytes(app / "QAJTools.ini"), created);
    wizard.OnOK();
    // Byte 1 lies inside the first bracket pair of the settings line and holds the colour option.
    EXPECT_EQ(testsupport::readFileBytes(app / "QAJTools.ini")[1], '1');
}

TEST_F(ClipWizardTest, ExitDuringCaptureMergesFirst) {
    wizard.OnInitDialog();
    makeMp3("clip.mp3", 48, 4);
    capture("/videos/clip.mpg", 0, 3);
    view.saveAnswers.push_back((work / "clip.QAJ").string());
    wizard.OnOK();
    EXPECT_TRUE(fs::exists(work / "clip.QAJ"));
    // The merge runs first and the settings are saved after it. The folder of this capture must
    // therefore be in the file, from byte 20, the place where the video dialog's test puts it.
    EXPECT_EQ(wizard.settings().lastFolder, "/videos");
    const auto ini = testsupport::readFileBytes(app / "QAJTools.ini");
    EXPECT_EQ(std::string(ini.begin() + 20, ini.begin() + 27), "/videos");
}

}  // namespace

namespace {

TEST_F(ClipWizardTest, PollingCountsUntilThePlayerStartsThenWatchesTheEnd) {
    wizard.OnInitDialog();
    ASSERT_TRUE(wizard.beginCapture("/videos/clip.mpg"));
    wizard.resetCaptureClock();

    // An empty sample means that the player has not answered yet. The wizard counts such polls in
    // the position field and does not take the capture as started.
    EXPECT_EQ(wizard.OnPollSource({}), qaj::PollAction::None);
    EXPECT_EQ(view.shown.m_strPosition, "Connect1");
    EXPECT_EQ(wizard.OnPollSource({}), qaj::PollAction::None);
    EXPECT_EQ(view.shown.m_strPosition, "Connect2");
    EXPECT_FALSE(wizard.started());

    // The first sample with a position marks the start: the count gives way to the player's own
    // times, and the caller is told to pause the preview.
    EXPECT_EQ(wizard.OnPollSource({"00:01", 1.2, 10.0, "00:10"}), qaj::PollAction::PausePreview);
    EXPECT_TRUE(wizard.started());
    EXPECT_EQ(view.shown.m_strPosition, "00:01");
    EXPECT_EQ(view.shown.m_strDuration, "00:10");
    // 8.9 is still short of 9.0, the end point for a duration of 10 seconds, so nothing happens
    // yet.
    EXPECT_EQ(wizard.OnPollSource({"00:08", 8.9, 10.0, "00:10"}), qaj::PollAction::None);
    // The end is one second before the duration.
    EXPECT_EQ(wizard.OnPollSource({"00:09", 9.0, 10.0, "00:10"}), qaj::PollAction::Finish);
}

TEST_F(ClipWizardTest, FilmEditingWaitsAndThenGrabsFromThePlayersSecond) {
    wizard.OnInitDialog();
    // Set before beginCapture, which leaves out the Step 3 status when film editing is on.
    wizard.setFilmEditing(true);
    ASSERT_TRUE(wizard.beginCapture("/videos/clip.mpg"));
    EXPECT_TRUE(view.shown.m_strStatus.empty());  // no Step 3 status in film editing
    for (int i = 0; i < 101; ++i) {
        wizard.OnPollSource({"00:00", 0.1, 0.0, ""});
    }
    EXPECT_EQ(view.shown.m_strPosition, "Wait:1");  // the counter wraps at 100
    // The grab starts at the second the player has reached, not at the start time typed in the
    // field. From here on it is an ordinary capture, so the waiting mode ends and its button is
    // disabled.
    wizard.startFilmGrab(42);
    EXPECT_EQ(wizard.startSecond(), 42);
    EXPECT_FALSE(wizard.filmEditing());
    EXPECT_FALSE(view.enabled[qaj::kIdFilmEditing]);
    EXPECT_EQ(wizard.fields().m_strStatus, "当前: 正在制作QAJ");
}

}  // namespace
