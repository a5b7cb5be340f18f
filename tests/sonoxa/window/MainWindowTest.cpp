#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/abi/CommandIds.h"
#include "platform/fs/FileContents.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/media/WavFile.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/skin/SkinInput.h"
#include "sonoxa/songs/AcuFile.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/CommandLine.h"
#include "sonoxa/window/MainWindow.h"
#include "sonoxa/window/SongListModel.h"
#include "tests/sonoxa/window/MemoryMixer.h"
#include "tests/sonoxa/window/RecordingWindowView.h"
#include "tests/sonoxa/window/ScriptedPlayer.h"
#include "tests/support/ConverterSandbox.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
namespace cmd = sonoxa::cmd;
using sonoxa::BoxAnswer;
using sonoxa::MainWindow;

class MainWindowLogic : public ::testing::Test {
  protected:
    void TearDown() override {
        if (window_) {
            window_->OnDestroy();
        }
    }

    sonoxa::ConverterFolders folders() const { return dir_.folders(); }
    MainWindow& create(sonoxa::StartupLanguage language = {},
                       const std::vector<std::string>& files = {}, const std::string& acu = {}) {
        auto player = std::make_unique<sonoxatest::ScriptedPlayer>();
        player_ = player.get();
        auto mixer = std::make_unique<sonoxatest::MemoryMixer>();
        mixer_ = mixer.get();
        sonoxa::WindowSeamSet seams{std::move(player), std::move(mixer), wmaEncoderAvailable_};
        window_ = std::make_unique<MainWindow>(view_, folders(), language, std::move(seams));
        view_.onScheduleAdd = [this] { window_->runQueuedAdds(); };
        EXPECT_TRUE(window_->OnCreate(files, acu));
        return *window_;
    }
    std::string makeWav(const std::string& name, int frames = 1600) {
        return dir_.makeWav(name, frames);
    }
    void addSongs(int count) {
        std::vector<std::string> files;
        for (int i = 0; i < count; ++i) {
            files.push_back(makeWav("song" + std::to_string(i) + ".wav"));
        }
        window_->OnDrop(files);
    }
    // Carries out what the handlers posted, as the event loop does.
    void runPosted() {
        while (!view_.posted.empty()) {
            const int command = view_.posted.front();
            view_.posted.erase(view_.posted.begin());
            window_->OnCommand(command);
        }
    }
    sonoxa::SongRows& songs() { return window_->lists().songList(); }
    // Carries out the details pool's calls until no row of the song list waits for them.
    void readSongDetails() {
        const auto pending = [this] {
            for (int row = 0; row < songs().rowCount(); ++row) {
                if (songs().details(row) == sonoxa::RowDetails::Pending) {
                    return true;
                }
            }
            return false;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (pending() && std::chrono::steady_clock::now() < deadline) {
            window_->pumpWorkerCalls();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(pending());
    }
    // Leading edge of a slider's thumb, from the track's start.
    int sliderOffset(int command) {
        auto& sliders = window_->skin()->sliders();
        const int index = sliders.FindSlider(command);
        const auto& s = sliders.records()[static_cast<std::size_t>(index)];
        return s.leadingEdge(window_->skin()->thumbRects()[static_cast<std::size_t>(index)]) -
               s.start();
    }
    // Runs the workers' calls, and ticks the timer when asked, until the batch ends.
    void runBatch(bool ticking = true) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (window_->flags().converting.load() && std::chrono::steady_clock::now() < deadline) {
            window_->pumpWorkerCalls();
            if (ticking) {
                window_->OnTimer();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        window_->pumpWorkerCalls();
        runPosted();
    }

    testsupport::ConverterSandbox dir_;
    const fs::path& app_ = dir_.app();
    sonoxatest::RecordingWindowView view_;
    sonoxatest::ScriptedPlayer* player_ = nullptr;
    sonoxatest::MemoryMixer* mixer_ = nullptr;
    bool wmaEncoderAvailable_ = true;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowLogic, CreationShapesTheWindowMakesTheSongListAndAddsTheCommandLineFiles) {
    const std::vector<std::string> files = {makeWav("b.wav"), makeWav("a.wav"),
                                            (dir_ / "songs" / "missing.wav").string()};
    MainWindow& window = create({}, files);
    EXPECT_GT(view_.size.width(), 100);
    EXPECT_GT(view_.size.height(), 100);
    EXPECT_FALSE(view_.shape.isEmpty());
    EXPECT_TRUE(view_.shape.boundingRect().width() <= view_.size.width());
    EXPECT_EQ(view_.listsMade, std::vector<int>{sonoxa::kSongListView});
    EXPECT_EQ(view_.menuLanguage, 0);
    EXPECT_TRUE(view_.timerRunning);
    ASSERT_EQ(songs().rowCount(), 2);
    EXPECT_EQ(songs().songPath(0), files[0]);
    EXPECT_EQ(songs().songPath(1), files[1]);
    EXPECT_EQ(window.flags().GetMainState(sonoxa::kStateSongRows), 2);
    EXPECT_EQ(window.flags().GetMainState(sonoxa::kStateSoundOn), 1);

    window.OnDestroy();
    EXPECT_FALSE(view_.timerRunning);
    // Teardown drops what still arrives.
    window.OnCommand(cmd::kClearList);
    window.OnTimer();
    window.postCommand(cmd::kStop);
    EXPECT_EQ(songs().rowCount(), 2);
    EXPECT_TRUE(view_.boxes.empty());
    EXPECT_TRUE(view_.posted.empty());
}

// A folder named on the command line, or by a later start, adds the songs directly in it.
TEST_F(MainWindowLogic, FoldersFromTheCommandLineAndOtherStartsAddTheirSongsInNameOrder) {
    const fs::path album = dir_ / "album";
    const fs::path other = dir_ / "other";
    fs::create_directories(album / "CD2");
    fs::create_directories(other);
    for (const auto& [folder, name] :
         {std::pair{album, "b.wav"}, std::pair{album, "a.wav"}, std::pair{album / "CD2", "c.wav"},
          std::pair{other, "d.wav"}}) {
        fs::copy_file(makeWav(name), folder / name);
    }
    std::ofstream(album / "notes.txt") << "not a song";
    const auto named = sonoxa::CheckCommandLine({"album/"}, dir_.path());
    create({}, named.songs);
    const std::vector<std::string> listed = {(album / "a.wav").string(),
                                             (album / "b.wav").string()};
    ASSERT_EQ(songs().rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(songs().songPath(row), listed[static_cast<std::size_t>(row)]);
    }
    // A later start sends the folder as its parent and its name.
    window_->OnCopyData({2, 0, other.string()});
    ASSERT_EQ(songs().rowCount(), 3);
    EXPECT_EQ(songs().songPath(2), (other / "d.wav").string());
}

// The copied folder shares its files with the build's: a file is replaced, never written into.
void replaceFile(const fs::path& file, const std::string& bytes) {
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST_F(MainWindowLogic, ABrokenSkinIsNamedAndNeverGivesAnInvisibleWindow) {
    const struct {
        const char* name;
        std::function<void(const fs::path& skins)> breakIt;
        bool fatal;
    } cases[] = {
        {"no skins folder", [](const fs::path& skins) { fs::remove_all(skins); }, true},
        {"random bytes for the main picture",
         [](const fs::path& skins) { replaceFile(skins / "Facebm.bmp", "BM\x13\x37junk"); }, true},
        // The loader falls back to the usual picture names, so a junk file may still give a
        // window; it must never give an empty one.
        {"junk skin.ini",
         [](const fs::path& skins) { replaceFile(skins / "skin.ini", "\x01\x02junk[[[=\n"); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir other;
        const fs::path app = testsupport::copyOfAppFolder("Dav2idi", other / "app");
        c.breakIt(app / "SKINS");
        sonoxatest::RecordingWindowView view;
        MainWindow window(view, {app, app / "sonoxa.ini", other / "system"}, {});
        bool named = false;
        try {
            window.OnCreate({});
        } catch (const sonoxa::InitializationError& error) {
            named = std::string(error.what()).find("skin") != std::string::npos;
        }
        if (c.fatal) {
            EXPECT_TRUE(named);
        }
        EXPECT_TRUE(named || (view.size.width() > 0 && view.size.height() > 0));
        window.OnCommand(cmd::kPlayPause);  // the half-made window stays harmless
        window.OnTimer();
    }
}

TEST_F(MainWindowLogic, PlayControlFollowsTheSelectionAndTheEndsOfTheList) {
    MainWindow& window = create();
    addSongs(5);
    const auto path = [&](int row) { return songs().songPath(row); };

    // No selection: row 0 is played and selected.
    window.OnCommand(cmd::kPlayPause);
    EXPECT_EQ(player_->played.back(), path(0));
    EXPECT_TRUE(songs().selected(0));
    EXPECT_TRUE(window.flags().playing.load());
    // Pause and resume go to the player without a new song.
    window.OnCommand(cmd::kPlayPause);
    EXPECT_FALSE(window.flags().playing.load());
    EXPECT_TRUE(window.paused());
    window.OnCommand(cmd::kPlayPause);
    EXPECT_TRUE(window.flags().playing.load());
    EXPECT_EQ(player_->pauseToggles, 2);
    EXPECT_EQ(player_->played.size(), 1u);

    // Stop, then play starts from the selected row.
    window.OnCommand(cmd::kStop);
    EXPECT_FALSE(window.flags().playing.load());
    EXPECT_EQ(window.lists().PlayIndex, 0);
    songs().setSelected(0, false);
    songs().selectAndFocus(3);
    window.OnCommand(cmd::kPlayPause);
    EXPECT_EQ(player_->played.back(), path(3));

    // Next and previous wrap around the list.
    window.lists().PlayIndex = 4;
    window.OnCommand(cmd::kNext);
    EXPECT_EQ(player_->played.back(), path(0));
    window.OnCommand(cmd::kPrevious);
    EXPECT_EQ(player_->played.back(), path(4));
    EXPECT_TRUE(songs().selected(4));
    // A song's end with continue play repeats the song.
    window.OnCommand(cmd::kContinuePlay);
    window.OnSongEnd();
    EXPECT_EQ(player_->played.back(), path(4));
    window.OnCommand(cmd::kContinuePlay);
    window.OnSongEnd();
    EXPECT_EQ(player_->played.back(), path(0));

    // A song that cannot start stops the play state; so does a missing file.
    player_->refused.insert(path(1));
    window.OnCommand(cmd::kNext);
    EXPECT_EQ(player_->played.back(), path(1));
    EXPECT_FALSE(window.flags().playing.load());
    fs::remove(path(2));
    const std::size_t before = player_->played.size();
    window.OnCommand(cmd::kNext);
    EXPECT_EQ(player_->played.size(), before);
    EXPECT_FALSE(window.flags().playing.load());

    // An index left from a longer list starts again at the top; an empty list stops.
    window.lists().PlayIndex = 40;
    window.OnCommand(cmd::kNext);
    EXPECT_EQ(player_->played.back(), path(0));
    window.lists().ClearSongs(songs());
    runPosted();  // the clear posts a stop
    window.OnCommand(cmd::kNext);
    EXPECT_FALSE(window.flags().playing.load());
}

TEST_F(MainWindowLogic, VolumeKeysStepTheMixerAndMoveTheSlider) {
    MainWindow& window = create();
    const struct {
        sonoxa::MasterVolume from;
        int command;
        sonoxa::MasterVolume to;
    } cases[] = {
        {{30000, 20000}, 51004, {30511, 30511}},
        {{300, 600}, 51003, {0, 89}},
        {{65300, 100}, 51004, {65535, 65535}},
    };
    for (const auto& c : cases) {
        mixer_->SetMasterVolume(c.from.left, c.from.right);
        window.OnCommand(c.command);
        EXPECT_EQ(mixer_->GetMasterVolume().left, c.to.left);
        EXPECT_EQ(mixer_->GetMasterVolume().right, c.to.right);
    }
    // From silence to full the thumb travels from the track's start to near its end.
    mixer_->SetMasterVolume(0, 0);
    window.OnCommand(51003);
    const int quiet = sliderOffset(cmd::kVolumeSlider);
    mixer_->SetMasterVolume(65535, 65535);
    window.OnCommand(51004);
    EXPECT_GT(sliderOffset(cmd::kVolumeSlider), quiet);
}

TEST_F(MainWindowLogic, RightClickMenuAppearsOnlyOnTheShownListAndFollowsTheBatch) {
    MainWindow& window = create();
    window.OnContextMenu(false);
    EXPECT_TRUE(view_.popups.empty());
    window.OnContextMenu(true);
    ASSERT_EQ(view_.popups, std::vector{sonoxa::Popup::RightClick});
    EXPECT_FALSE(view_.lastLooks.enabled.at(cmd::kClearList));
    addSongs(2);
    window.OnContextMenu(true);
    EXPECT_TRUE(view_.lastLooks.enabled.at(cmd::kClearList));
    EXPECT_TRUE(view_.lastLooks.enabled.at(cmd::kSaveList));
    EXPECT_FALSE(view_.lastLooks.enabled.at(cmd::kPlaySelected));

    // After a language command hid the URL list, no list is shown and no menu comes.
    view_.urls = {"http://example.org/live/a.rm"};
    window.OnCommand(40005);
    EXPECT_TRUE(view_.listShown[sonoxa::kUrlListView]);
    EXPECT_FALSE(view_.listShown[sonoxa::kSongListView]);
    view_.popups.clear();
    window.OnCommand(40012);
    EXPECT_EQ(window.flags().GetMainState(sonoxa::kStateUrlListShowing), 1);
    window.OnContextMenu(true);
    EXPECT_TRUE(view_.popups.empty());
}

TEST_F(MainWindowLogic, QuestionsAskInTheirLanguageAndOnlyYesActs) {
    MainWindow& window = create();
    addSongs(3);
    view_.answers = {BoxAnswer::No};
    window.OnCommand(cmd::kClearList);
    ASSERT_EQ(view_.boxes.size(), 1u);
    EXPECT_EQ(view_.boxes[0].text, "Empty Song List?");
    EXPECT_EQ(view_.boxes[0].caption, "Qelo Audio Convert");
    EXPECT_EQ(songs().rowCount(), 3);

    // The clear question follows the headings' language.
    window.OnCommand(40012);
    EXPECT_EQ(view_.headingLanguage, 1);
    EXPECT_EQ(view_.catalogue, std::vector<bool>{true});
    view_.answers = {BoxAnswer::Yes};
    window.OnCommand(cmd::kClearList);
    EXPECT_EQ(view_.boxes.back().text, "清空所有曲目?");
    EXPECT_EQ(songs().rowCount(), 0);
    runPosted();
    EXPECT_EQ(player_->stops, 1);

    // The search question comes only for a list with songs.
    const std::size_t asked = view_.boxes.size();
    window.OnCommand(40006);
    EXPECT_EQ(view_.boxes.size(), asked);
    addSongs(1);
    view_.answers = {BoxAnswer::No};
    window.OnCommand(40007);
    EXPECT_EQ(view_.boxes.back().text, "搜索新的文件将清空当前文件列表，确实要这样做吗?");
    EXPECT_EQ(view_.boxes.back().caption, "提示");
    window.OnCommand(40013);
    window.OnCommand(40007);
    EXPECT_EQ(view_.boxes.back().caption, "Notise");
    EXPECT_EQ(view_.catalogue, (std::vector<bool>{true, false}));
}

TEST_F(MainWindowLogic, AddFilesListsTheChosenSongsOnceByNameAndRemembersTheirFolder) {
    MainWindow& window = create();
    const std::string a = makeWav("x/Song.wav");
    const std::string b = makeWav("y/song.wav");  // the same name in another folder
    const std::string c = makeWav("x/other.wav");
    view_.localFiles = std::vector<std::string>{a, b, c};
    window.OnCommand(40004);
    EXPECT_EQ(view_.fileFolder, "");
    EXPECT_FALSE(view_.fileFilters.empty());
    EXPECT_NE(view_.fileFilters[0].find("*.wav"), std::string::npos);
    ASSERT_EQ(songs().rowCount(), 2);
    EXPECT_EQ(songs().songPath(0), a);
    EXPECT_EQ(songs().songPath(1), c);
    // Several files: the preview stopped and played the song at its place again.
    EXPECT_EQ(player_->stops, 1);
    EXPECT_EQ(player_->played, std::vector<std::string>{a});
    // The folder is remembered, in the settings too, and the next dialog opens there.
    const std::string folder = (dir_ / "songs" / "x").string() + "/";
    EXPECT_EQ(platform::getPrivateProfileString("PREFERENCE", "SEARCHFAVOURFOLDER", "", 4096,
                                                app_ / "sonoxa.ini"),
              folder);
    view_.localFiles.reset();
    window.OnCommand(40004);
    EXPECT_EQ(view_.fileFolder, folder);
}

TEST_F(MainWindowLogic, HelpOpensTheLanguagesTargetOnlyWhenItIsThere) {
    MainWindow& window = create();
    const struct {
        const char* target;  // HELP/TARGET; null: as shipped
        std::vector<std::string> opened;
    } cases[] = {
        {nullptr, {(app_ / "help/index.html").string()}},
        {"https://example.org/sonoxa", {"https://example.org/sonoxa"}},
        {"help/missing.html", {}},
        {"hhttp://a", {}},  // not a web address: a file that is not there
    };
    for (const auto& c : cases) {
        if (c.target != nullptr) {
            ASSERT_TRUE(platform::writePrivateProfileString("HELP", "TARGET", c.target,
                                                            app_ / "sonoxa.ini"));
        }
        view_.opened.clear();
        window.OnCommand(40008);
        EXPECT_EQ(view_.opened, c.opened) << (c.target != nullptr ? c.target : "shipped");
    }
    window.OnCommand(40012);
    view_.opened.clear();
    window.OnCommand(40008);
    EXPECT_EQ(view_.opened, std::vector<std::string>{(app_ / "help/index936.html").string()});
}

TEST_F(MainWindowLogic, BadFilesSettingsAndAddressesNeitherCrashNorHang) {
    // Junk settings read as the defaults.
    fs::remove(app_ / "sonoxa.ini");
    std::ofstream(app_ / "sonoxa.ini", std::ios::binary) << std::string("\xff\xfe[[\x00=\n\x01", 8);
    MainWindow& window = create();
    const fs::path bad = dir_ / "bad";
    fs::create_directories(bad / "folder.wav");
    std::ofstream(bad / "empty.wav").flush();
    std::string noise(5000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    std::ofstream(bad / "noise.mp3", std::ios::binary) << noise;
    std::ofstream(bad / "noextension", std::ios::binary) << noise;
    ASSERT_EQ(mkfifo((bad / "pipe.wav").c_str(), 0600), 0);
    // A path longer than the old 259-character limit is kept whole.
    fs::path deep = dir_ / "songs";
    while (deep.string().size() < 300) {
        deep /= "a folder with a rather long name";
    }
    fs::create_directories(deep);
    const std::string longPath =
        makeWav("../" + fs::relative(deep, dir_ / "songs").string() + "/song.wav");
    window.OnDrop({(bad / "folder.wav").string(), (bad / "empty.wav").string(),
                   (bad / "noise.mp3").string(), (bad / "noextension").string(),
                   (bad / "pipe.wav").string(), (bad / "missing.wav").string(),
                   fs::weakly_canonical(longPath).string()});
    // Noise no decoder opens as sound is passed over silently once read, as the rest are.
    readSongDetails();
    ASSERT_EQ(songs().rowCount(), 1);
    EXPECT_EQ(songs().songPath(0), fs::weakly_canonical(longPath).string());
    EXPECT_GT(songs().songPath(0).size(), 300u);
    EXPECT_TRUE(view_.boxes.empty());

    // Addresses that are not .rm or .ra streams are refused and the dialog stays open.
    view_.urls = {"", "ftp://example.org/a.mp3", "http://example.org/a.", "rm"};
    window.OnCommand(40005);
    EXPECT_EQ(view_.boxes.size(), 4u);
    ASSERT_NE(window.lists().urlList(), nullptr);
    EXPECT_EQ(window.lists().urlList()->rowCount(), 0);
    // The URL list was made and shows itself; the view, the flags and the lists agree.
    EXPECT_TRUE(view_.listShown[sonoxa::kUrlListView]);
    EXPECT_FALSE(view_.listShown[sonoxa::kSongListView]);
    EXPECT_EQ(window.flags().GetMainState(sonoxa::kStateUrlListShowing), 1);
    EXPECT_FALSE(window.lists().songListShown());
    window.OnCommand(cmd::kShowSongList);
    EXPECT_TRUE(window.lists().songListShown());
    EXPECT_TRUE(view_.listShown[sonoxa::kSongListView]);
    // Another process's junk: no song, no crash.
    window.OnCopyData({2, 0, noise});
    window.OnCopyData({1, 0xFFFFFFFFu, noise});
    EXPECT_EQ(songs().rowCount(), 1);
}

TEST_F(MainWindowLogic, OtherProcessesAddSongsAndProgressCountsOnlyInABatch) {
    MainWindow& window = create();
    const std::string a = makeWav("a.mp3.wav");
    makeWav("b.wav");
    window.OnCopyData({2, 0, a + "\x01" + "b.wav"});
    ASSERT_EQ(songs().rowCount(), 2);
    EXPECT_EQ(songs().songPath(1), (dir_ / "songs" / "b.wav").string());
    window.OnCopyData({1, 50, a});
    EXPECT_EQ(window.lists().SongProgress(0), 0);
}

TEST_F(MainWindowLogic, SongListFilesAreSavedAndOpenedByCommandAnotherStartAndTheCommandLine) {
    const std::string a = makeWav("a.wav");
    const std::string b = makeWav("b.wav");
    const fs::path lists = dir_ / "lists";
    fs::create_directory(lists);
    const std::string urlList = (lists / "radio.ACU").string();
    std::ofstream(urlList) << "!ACU\r\n[Song0]\r\nNAME=rtsp://h.example/a.rm\r\nTITLE=Radio\r\n"
                              "URL=1\r\n";
    const std::string songList = (lists / "first.acu").string();
    std::ofstream(songList) << "[Song0]\nNAME=" << b << "\nTITLE=From the file\n";

    // Named on the command line: opened once the song list exists, after the files.
    MainWindow& window = create({}, {a}, songList);
    ASSERT_EQ(songs().rowCount(), 2);
    EXPECT_EQ(songs().text(1, sonoxa::songcol::kTitle), "From the file");
    songs().setText(0, sonoxa::songcol::kArtist, " Band = B ");

    // Saved under a bare name: the type's extension is added.
    view_.fileName = (lists / "mine").string();
    window.OnCommand(cmd::kSaveList);
    ASSERT_EQ(view_.fileRequests.size(), 1U);
    EXPECT_TRUE(view_.fileRequests[0].save);
    EXPECT_EQ(view_.fileRequests[0].pattern, "*.acu");
    EXPECT_EQ(view_.fileRequests[0].name, songList);
    EXPECT_EQ(view_.fileRequests[0].folder, lists.string());
    ASSERT_TRUE(fs::exists(lists / "mine.acu"));

    // Opened by its command: the URL list is made and shown, the name field says "Untitled".
    view_.fileName = urlList;
    window.OnCommand(cmd::kOpenList);
    EXPECT_EQ(view_.fileRequests.back().name, "Untitled");
    EXPECT_FALSE(view_.fileRequests.back().save);
    ASSERT_NE(window.lists().urlList(), nullptr);
    EXPECT_FALSE(window.lists().songListShown());
    EXPECT_TRUE(view_.listShown[sonoxa::kUrlListView]);
    EXPECT_EQ(window.lists().urlList()->text(0, sonoxa::urlcol::kWebsite), "Radio");

    // Another start hands over the saved list: the emptied song list gets its songs back with
    // their texts.
    window.lists().ClearSongs(songs());
    window.OnCopyData({4, 0, (lists / "mine.acu").string()});
    ASSERT_EQ(songs().rowCount(), 2);
    EXPECT_EQ(songs().text(0, sonoxa::songcol::kArtist), " Band = B ");
    EXPECT_EQ(songs().text(1, sonoxa::songcol::kTitle), "From the file");

    // A list that cannot be read, or cannot be written, is said so; nothing else changes.
    const auto boxes = view_.boxes.size();
    window.OnCopyData({4, 0, (lists / "gone.acu").string()});
    window.OnCopyData({4, 0, "relative.acu"});
    ASSERT_EQ(view_.boxes.size(), boxes + 1);
    EXPECT_NE(view_.boxes.back().text.find("gone.acu"), std::string::npos);
    // A pipe named like a list is refused before it is opened, which would wait for ever.
    ASSERT_EQ(mkfifo((lists / "pipe.acu").c_str(), 0600), 0);
    window.OnCopyData({4, 0, (lists / "pipe.acu").string()});
    ASSERT_EQ(view_.boxes.size(), boxes + 2);
    // So is a UTF-16 list cut inside a character, which once opened as an empty list.
    std::ofstream(lists / "cut.acu", std::ios::binary) << std::string("\xFF\xFE[\0S\0o", 7);
    window.OnCopyData({4, 0, (lists / "cut.acu").string()});
    ASSERT_EQ(view_.boxes.size(), boxes + 3);
    EXPECT_NE(view_.boxes.back().text.find("cut.acu"), std::string::npos);
    view_.fileName = (lists / "no folder" / "x.acu").string();
    window.OnCommand(cmd::kSaveList);
    ASSERT_EQ(view_.boxes.size(), boxes + 4);
    EXPECT_NE(view_.boxes.back().text.find("could not be saved"), std::string::npos);
    EXPECT_FALSE(fs::exists(lists / "no folder"));
}

// A list whose drive is unplugged once opened with fewer rows and no word, and a save then wrote
// the shorter list over the file; two folders' songs of one name became one.
TEST_F(MainWindowLogic, AListsSongsThatCannotBeListedAreSaidAndKeptBySaving) {
    fs::create_directories(dir_ / "A");
    fs::create_directories(dir_ / "B");
    const std::string first = makeWav("A/01 Intro.wav");
    const std::string second = makeWav("B/01 Intro.wav");
    const std::string unplugged = "/media/usb-gone/03 Song.mp3";
    const std::string list = (dir_ / "list.acu").string();
    std::ofstream(list) << "[Song0]\nNAME=" << first << "\n[Song2]\nNAME=" << unplugged
                        << "\nTITLE=Kept\n[Song5]\nNAME=" << second << "\n";
    MainWindow& window = create({}, {}, list);
    ASSERT_EQ(songs().rowCount(), 2);
    EXPECT_EQ(songs().songPath(1), second);
    ASSERT_EQ(view_.boxes.size(), 1U);
    EXPECT_NE(view_.boxes.back().text.find("1 song(s) of the list could not be listed"),
              std::string::npos)
        << view_.boxes.back().text;

    view_.fileName = list;
    window.OnCommand(cmd::kSaveList);
    const auto saved = sonoxa::parseAcu(*platform::readFileContents(list), false);
    ASSERT_EQ(saved.entries.size(), 3U);
    EXPECT_EQ(saved.entries[0].name, first);
    EXPECT_EQ(saved.entries[1].name, second);
    EXPECT_EQ(saved.entries[2].name, unplugged);
    EXPECT_EQ(saved.entries[2].texts[0], "Kept");

    // Emptied by the user, the list lets them go.
    window.lists().ClearSongs(songs());
    window.OnCommand(cmd::kSaveList);
    EXPECT_TRUE(sonoxa::parseAcu(*platform::readFileContents(list), false).entries.empty());
}

// The disk search over the favourite folder, run to its end or stopped half way.
class MainWindowSearch : public MainWindowLogic {
  protected:
    void SetUp() override {
        const fs::path ini = app_ / "sonoxa.ini";
        ASSERT_TRUE(platform::writePrivateProfileString("PREFERENCE", "SEARCHFAVOURFOLDER",
                                                        (dir_ / "tree").string() + "/", ini));
        ASSERT_TRUE(platform::writePrivateProfileString("PREFERENCE", "ISSEARCHHD", "0", ini));
    }
    void songFiles(int count) {
        for (int i = 0; i < count; ++i) {
            const fs::path file =
                dir_ / "tree" / std::to_string(i % 50) / (std::to_string(i) + ".wav");
            fs::create_directories(file.parent_path());
            fs::copy_file(dir_.makeWav("source.wav", 8), file,
                          fs::copy_options::overwrite_existing);
        }
    }
    // Runs the search's calls until `done` or 60 s.
    void pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            window_->pumpWorkerCalls();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

TEST_F(MainWindowSearch, SearchAllListsEachSongNameOnceAndReportsTheCount) {
    const std::string a = dir_.makeWav("a.wav");
    songFiles(0);
    for (const char* folder : {"x", "y"}) {
        fs::create_directories(dir_ / "tree" / folder);
        fs::copy_file(a, dir_ / "tree" / folder / "song.wav");
    }
    MainWindow& window = create();
    window.OnDrop({a});
    view_.answers = {BoxAnswer::Yes};  // the list is emptied
    window.OnCommand(40007);
    EXPECT_TRUE(window.flags().searching.load());
    // A second start while one runs does nothing.
    window.OnCommand(51006);
    pumpUntil([&] { return !view_.notices.empty(); });
    ASSERT_EQ(view_.notices.size(), 1U);
    EXPECT_EQ(view_.notices[0].text, "Find 1 files");
    EXPECT_EQ(view_.notices[0].caption, "RudaZevizConvert");
    ASSERT_EQ(songs().rowCount(), 1);
    EXPECT_EQ(songs().songPath(0), (dir_ / "tree" / "x" / "song.wav").string());
    EXPECT_FALSE(window.flags().searching.load());
    EXPECT_EQ(view_.beeps, 1);

    // Search Song with a pattern; cancelling its dialog starts nothing.
    view_.answers = {BoxAnswer::Yes};
    window.OnCommand(40006);
    EXPECT_FALSE(window.flags().searching.load());
    view_.answers = {BoxAnswer::Yes};
    view_.searchPattern = "nothing.*";
    window.OnCommand(40006);
    pumpUntil([&] { return view_.notices.size() == 2; });
    ASSERT_EQ(view_.notices.size(), 2U);
    EXPECT_EQ(view_.notices[1].text, "Find 0 files");
    EXPECT_EQ(songs().rowCount(), 0);
}

TEST_F(MainWindowSearch, AStoppedSearchKeepsItsSongsReportsNothingAndANewOneCanStart) {
    songFiles(1500);
    MainWindow& window = create();
    window.OnCommand(51006);
    pumpUntil([&] { return songs().rowCount() >= 20; });
    window.OnCommand(cmd::kSearch);  // the search button stops it
    EXPECT_FALSE(window.flags().searching.load());
    const int kept = songs().rowCount();
    EXPECT_GE(kept, 20);
    EXPECT_LT(kept, 1500);
    // Nothing arrives any more, and no report.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window.pumpWorkerCalls();
    EXPECT_EQ(songs().rowCount(), kept);
    EXPECT_TRUE(view_.notices.empty());

    window.OnCommand(51006);
    pumpUntil([&] { return !view_.notices.empty(); });
    EXPECT_EQ(songs().rowCount(), 1500);
    ASSERT_EQ(view_.notices.size(), 1U);
    EXPECT_EQ(view_.notices[0].text, "Find 1500 files");
}

TEST_F(MainWindowLogic, SongsNamedBeforeAUrlListStayInTheSongList) {
    const std::string a = makeWav("a.wav");
    const std::string b = makeWav("b.wav");
    const std::string radio = (dir_ / "radio.acu").string();
    std::ofstream(radio) << "[Song0]\nNAME=rtsp://h.example/a.rm\nURL=1\n";
    MainWindow& window = create({}, {a, b}, radio);
    EXPECT_EQ(songs().rowCount(), 2);
    ASSERT_NE(window.lists().urlList(), nullptr);
    EXPECT_EQ(window.lists().urlList()->rowCount(), 1);
    EXPECT_FALSE(window.lists().songListShown());
}

TEST_F(MainWindowLogic, CommandsWaitForAnAddInProgress) {
    MainWindow& window = create();
    window.setAddSlice(std::chrono::milliseconds(0));
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i) {
        files.push_back(makeWav("many" + std::to_string(i) + ".wav", 8));
    }
    bool clearedDuringAdd = false;
    view_.onTurn = [&] {
        // The user clicks Clear while the songs still arrive.
        window.OnCommand(cmd::kClearList);
        clearedDuringAdd = songs().rowCount() == 0;
        view_.onTurn = nullptr;
    };
    view_.answers = {BoxAnswer::Yes};
    window.OnDrop(files);
    EXPECT_EQ(view_.turns, 5);
    EXPECT_FALSE(clearedDuringAdd);
    EXPECT_EQ(songs().rowCount(), 5);
    runPosted();
    EXPECT_EQ(songs().rowCount(), 0);  // cleared after every song was in
    EXPECT_EQ(view_.boxes.size(), 1u);

    // A close while songs are being added stops the add; nothing is touched afterwards.
    files.push_back(makeWav("after.wav", 8));
    view_.onTurn = [&] { window.OnDestroy(); };
    window.OnDrop(files);
    EXPECT_EQ(songs().rowCount(), 1);
    EXPECT_FALSE(view_.timerRunning);
}

TEST_F(MainWindowLogic, AWindowWithoutItsListStaysHarmless) {
    // A skin without a list place: the song list cannot be made and creation reports it.
    const fs::path ini = app_ / "SKINS" / "skin.ini";
    const auto bytes = testsupport::readFileBytes(ini);
    std::string text(bytes.begin(), bytes.end());
    for (std::size_t at = text.find("LISTVIEW"); at != std::string::npos;
         at = text.find("LISTVIEW", at + 1)) {
        text[at] = 'X';
    }
    fs::remove(ini);
    testsupport::writeFileBytes(ini, {text.begin(), text.end()});
    window_ = std::make_unique<MainWindow>(view_, folders(), sonoxa::StartupLanguage{});
    view_.onScheduleAdd = [this] { window_->runQueuedAdds(); };
    EXPECT_FALSE(window_->OnCreate({makeWav("a.wav")}));
    EXPECT_TRUE(view_.listsMade.empty());
    window_->OnDrop({makeWav("b.wav")});
    window_->OnContextMenu(true);
    for (const int command : {cmd::kPlayPause, cmd::kNext, cmd::kToWav, cmd::kClearList, 40005}) {
        window_->OnCommand(command);
    }
    window_->OnTimer();
    window_->OnDestroy();
    EXPECT_FALSE(view_.timerRunning);
}

TEST_F(MainWindowLogic, WithoutAMixerTheSoundButtonMutesThePreviewThatPlaysTheListThrough) {
    using namespace std::chrono_literals;
    // No seams given: the program's own player and mixer, off the sound card (QAJ_AUDIO=null).
    const fs::path heardFile = dir_.path() / "heard.pcm";
    ::setenv("QAJ_AUDIO_CAPTURE", heardFile.c_str(), 1);
    window_ = std::make_unique<MainWindow>(view_, folders(), sonoxa::StartupLanguage{});
    view_.onScheduleAdd = [this] { window_->runQueuedAdds(); };
    ASSERT_TRUE(window_->OnCreate({makeWav("a.wav"), makeWav("b.wav")}));
    const auto heard = [&] {
        return fs::exists(heardFile) ? testsupport::readFileBytes(heardFile)
                                     : std::vector<std::uint8_t>{};
    };
    const auto playUntilHeard = [&](std::size_t bytes) {
        const auto start = std::chrono::steady_clock::now();
        while (heard().size() < bytes && std::chrono::steady_clock::now() - start < 20s) {
            window_->pumpWorkerCalls();
            std::this_thread::sleep_for(5ms);
        }
        return heard().size() >= bytes;
    };
    const std::size_t songBytes = 1600 * 2;

    window_->OnCommand(cmd::kSound);
    window_->OnCommand(cmd::kPlayPause);
    // Both songs, one after the other: a song's end reached the window and started the next.
    ASSERT_TRUE(playUntilHeard(2 * songBytes));
    const auto muted = heard();
    EXPECT_EQ(muted, std::vector<std::uint8_t>(muted.size(), 0));
    window_->OnCommand(cmd::kSound);
    ASSERT_TRUE(playUntilHeard(muted.size() + 3 * songBytes));
    EXPECT_EQ(heard().back(), 0x10);
    window_->OnDestroy();
    ::unsetenv("QAJ_AUDIO_CAPTURE");
}

TEST_F(MainWindowLogic, TipsSayWhatPlayWillDoOnlyWhileActive) {
    MainWindow& window = create();
    const auto& buttons = window.skin()->buttons().records();
    const auto play = std::find_if(buttons.begin(), buttons.end(),
                                   [](const auto& b) { return b.command == cmd::kPlayPause; });
    ASSERT_NE(play, buttons.end());
    const QPoint at = play->region.boundingRect().center();
    EXPECT_EQ(window.OnToolTip(at.x(), at.y()), "");
    // The mouse comes to rest on the button.
    window.input()->OnSkinMouseMove(at.x(), at.y());
    EXPECT_EQ(window.OnToolTip(at.x(), at.y()), "Play");
    addSongs(1);
    window.OnCommand(cmd::kPlayPause);
    EXPECT_EQ(window.OnToolTip(at.x(), at.y()), "Pause");
    EXPECT_EQ(window.OnToolTip(-5, -5), "");
}

TEST_F(MainWindowLogic, ABatchConvertsTheListAndEndsItsProgress) {
    MainWindow& window = create();
    addSongs(3);
    view_.confirm = false;
    window.OnCommand(cmd::kToWav);
    EXPECT_FALSE(window.flags().converting.load());
    EXPECT_FALSE(fs::exists(dir_ / "home" / "QAJ" / "song0.wav"));

    view_.confirm = true;
    window.OnCommand(cmd::kToWav);
    ASSERT_EQ(view_.estimates.size(), 2U);
    EXPECT_EQ(view_.estimates.back().songs, "3");
    EXPECT_EQ(view_.estimates.back().type, "Wave");
    // Small songs may be done before the command returns: it pumps the workers' calls.
    EXPECT_EQ(window.flags().GetListInfo(sonoxa::kListOutputFormat), 3);
    runBatch();
    EXPECT_FALSE(window.flags().converting.load());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(window.lists().SongProgress(row), 100) << row;
        EXPECT_EQ(songs().text(row, sonoxa::songcol::kStatus), "100%");
        EXPECT_FALSE(songs().selected(row));
        EXPECT_TRUE(fs::exists(dir_ / "home" / "QAJ" / ("song" + std::to_string(row) + ".wav")));
    }
    EXPECT_EQ(sliderOffset(cmd::kProgressSlider), 0);

    // The last worker's end may come before a tick showed the last reports.
    window.OnCommand(cmd::kToDac);
    runBatch(false);
    EXPECT_FALSE(window.flags().converting.load());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(songs().text(row, sonoxa::songcol::kStatus), "100%") << row;
    }
}

// What the user does while a batch runs never moves its progress onto other rows.
TEST_F(MainWindowLogic, EveryRowShowsItsOwnSongsProgressWhateverHappensMidBatch) {
    const struct {
        const char* name;
        bool addSongs;  // hand two more songs over while it runs
        bool showUrls;  // open the URL list while it runs
    } cases[] = {
        {"songs added", true, false}, {"URL list shown", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow& window = create();
        // An earlier batch leaves its rows at 100%; the list is then cleared.
        addSongs(3);
        window.OnCommand(cmd::kToWav);
        runBatch();
        window.lists().ClearSongs(songs());
        runPosted();
        window.OnDrop({makeWav("long0.wav", 96000), makeWav("long1.wav", 96000)});
        ASSERT_EQ(songs().rowCount(), 2);

        window.OnCommand(cmd::kToWav);
        if (c.addSongs) {
            window.OnDrop({makeWav("late0.wav"), makeWav("late1.wav")});
        }
        if (c.showUrls) {
            view_.urls = {"rtsp://media.example.com/live/show.rm"};
            window.OnCommand(40005);
            ASSERT_FALSE(window.lists().songListShown());
        }
        runBatch();
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(songs().text(row, sonoxa::songcol::kStatus), "100%") << row;
        }
        for (int row = 2; row < songs().rowCount(); ++row) {
            EXPECT_EQ(window.lists().SongProgress(row), 0) << row;
            EXPECT_EQ(songs().text(row, sonoxa::songcol::kStatus), "") << row;
        }
        window_->OnDestroy();
        window_.reset();
        view_.urls.clear();
        view_.posted.clear();
        fs::remove_all(dir_ / "home" / "QAJ");
    }
}

TEST_F(MainWindowLogic, ABatchThatRanToItsEndSaysHowItWentAndAFailedRowSaysWhy) {
    MainWindow& window = create();
    addSongs(2);
    // Its header promises twice the sound it holds: listed, but the engine refuses it.
    const std::string cut = makeWav("cut.wav", 48000);
    fs::resize_file(cut, fs::file_size(cut) / 2);
    window.OnDrop({cut});
    ASSERT_EQ(songs().rowCount(), 3);

    window.OnCommand(cmd::kToWav);
    runBatch();
    ASSERT_FALSE(view_.notices.empty());
    EXPECT_EQ(view_.notices.back().text, "2 converted, 1 failed");
    EXPECT_EQ(window.lists().SongProgress(2), 1000);
    const std::string& reason = songs().reason(2);
    EXPECT_NE(reason.find("cut short"), std::string::npos) << reason;
    EXPECT_EQ(songs().reason(0), "");
    const sonoxa::SongListModel model(songs(), 0);
    EXPECT_EQ(model.data(model.index(2, sonoxa::songcol::kStatus), Qt::ToolTipRole).toString(),
              QString::fromStdString(reason));
    EXPECT_FALSE(model.data(model.index(0, sonoxa::songcol::kStatus), Qt::ToolTipRole).isValid());

    // A stopped batch says nothing: one long song, which cannot be done before the stop.
    window.lists().ClearSongs(songs());
    runPosted();
    window.OnDrop({makeWav("long.wav", 8000 * 60 * 20)});
    const std::size_t notices = view_.notices.size();
    window.OnCommand(cmd::kToMp3);
    window.OnCommand(cmd::kStopConversion);
    runBatch();
    EXPECT_EQ(view_.notices.size(), notices);
}

TEST_F(MainWindowLogic, ABatchThatEndsByItselfIsPackedOnceAndStartedOnlyWhenWhole) {
    const fs::path albums = dir_.path() / "albums";
    fs::create_directories(albums);
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"ISOUTPUTEXE", "1"},
                                     {"ISAUTOPLAY", "1"},
                                     {"FILENAMESTYLE", "2"},
                                     {"AUTOPREFINAME", "Album"},
                                     {"OUTPUTPATH", albums.string()}}) {
        ASSERT_TRUE(platform::writePrivateProfileString("PREFERENCE", key.c_str(), value.c_str(),
                                                        app_ / "sonoxa.ini"));
    }
    MainWindow& window = create();
    addSongs(2);
    const auto buildAndWait = [&](int command, bool albumDue = true) {
        window.OnCommand(command);
        // Ticks see the end, and so does the batch's end command: one album all the same.
        runBatch();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (albumDue && std::chrono::steady_clock::now() < deadline &&
               view_.started.size() + view_.boxes.size() == 0) {
            window.OnTimer();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (int tick = 0; tick < 10; ++tick) {
            window.OnTimer();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    buildAndWait(cmd::kToMp3);
    EXPECT_EQ(view_.started, std::vector<std::string>{(albums / "Album  0").string()});
    EXPECT_TRUE(fs::exists(albums / "Album  0"));
    EXPECT_FALSE(fs::exists(albums / "Album  1"));

    // No player to pack: the build fails, says so, and nothing is started.
    fs::remove(app_ / "Melbrix");
    view_.started.clear();
    buildAndWait(cmd::kToWav);
    EXPECT_TRUE(view_.started.empty());
    ASSERT_FALSE(view_.boxes.empty());
    EXPECT_EQ(view_.boxes.back().text, "File don't found");
    EXPECT_EQ(view_.boxes.back().caption, "ZidavUzevara");
    EXPECT_FALSE(fs::exists(albums / "Album  1"));

    // RA batches make no album.
    view_.boxes.clear();
    buildAndWait(cmd::kToRa, false);
    EXPECT_TRUE(view_.boxes.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(albums), fs::directory_iterator()), 1);
}

TEST_F(MainWindowLogic, NoBatchWithoutSongsOrWithoutTheWmaEncoder) {
    wmaEncoderAvailable_ = false;
    MainWindow& window = create();
    window.OnCommand(cmd::kToMp3);
    EXPECT_FALSE(window.flags().converting.load());
    addSongs(1);
    window.OnCommand(cmd::kToWma);
    EXPECT_EQ(view_.boxes.back().caption, "Notes");
    EXPECT_FALSE(window.flags().converting.load());
}

TEST_F(MainWindowLogic, TheConfirmationDescribesTheSongListAndCancelStartsNothing) {
    MainWindow& window = create();
    // 8000 frames of 8 kHz mono: one second each.
    window.OnDrop({makeWav("one.wav", 8000), makeWav("two.wav", 8000)});
    view_.confirm = false;
    window.OnCommand(cmd::kToWav);
    EXPECT_FALSE(window.flags().converting.load());
    ASSERT_EQ(view_.estimates.size(), 1U);
    const sonoxa::BatchEstimate& estimate = view_.estimates[0];
    EXPECT_EQ(estimate.songs, "2");
    EXPECT_EQ(estimate.type, "Wave");
    // Two seconds at the stored WAV format, 11025 Hz stereo 16-bit: 352 kbit/s.
    EXPECT_EQ(estimate.finalSize, "0.08 MB");
    EXPECT_EQ(estimate.originalSize, "31.34KB");
}

}  // namespace
