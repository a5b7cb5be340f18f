// Renders the converter's real window offscreen to PNG in its states, with its menu and its "More
// formats", the Add URL, Song Property, Search Song, options (with the Mp3 page and the pages of
// the targets beside the skin's five) and Confirm information dialogs and the splash pictures,
// for review.
//   render_window OUT_DIR APP_DIR   (APP_DIR: the staged Dav2idi folder)
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "common/abi/CommandIds.h"
#include "platform/media/WavFile.h"
#include "sonoxa/convert/EstimateRun.h"
#include "sonoxa/gui/AddUrlDialog.h"
#include "sonoxa/gui/ConfirmDialog.h"
#include "sonoxa/gui/OptionsDialog.h"
#include "sonoxa/gui/SearchSongDialog.h"
#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/gui/SongPropertyDialog.h"
#include "sonoxa/gui/WindowMenus.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/StartupChoices.h"

namespace {

namespace fs = std::filesystem;

// A failure is printed and returned instead of ending the run, so callers can gather the results
// with &= and still make the remaining pictures.
bool save(const QImage& image, const QDir& out, const char* name) {
    const QString file = out.filePath(QString::fromLatin1(name));
    const bool ok = image.save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.toUtf8().constData());
    return ok;
}

// The window as the screen shows it: nothing outside its outline.
QImage shaped(sonoxa::gui::SkinnedWindow& window) {
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels. Clearing it first makes the part outside the
    // window's mask transparent, because the clipped drawing below never touches it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setClipRegion(window.mask());
    painter.drawPixmap(0, 0, window.grab());
    return image;
}

// Writes six songs and returns their paths in the order of the names below. The scenes pick rows
// by number, so row 1 is "Harbour Lights"; changing the order changes which song the pictures
// show.
std::vector<std::string> makeSongs(const fs::path& folder, int seconds) {
    fs::create_directories(folder);
    std::vector<std::string> files;
    for (const char* name : {"Morning Rain.wav", "Harbour Lights.wav", "Old Road.wav",
                             "Paper Boats.wav", "Slow River.wav", "Last Train.wav"}) {
        const fs::path file = folder / name;
        platform::media::WavWriter writer(file, {44100, 2, 16});
        // One second of sound: 44100 frames of two 2-byte samples are 176400 bytes. It is written
        // once for each second asked for.
        std::vector<std::uint8_t> second(44100 * 4);
        for (std::size_t i = 0; i < second.size(); ++i) {
            // The mask keeps the bytes between 0 and 63 in a repeating pattern: i = 9 gives 63,
            // and i = 10 gives 70 & 63 = 6.
            second[i] = static_cast<std::uint8_t>((i * 7) & 0x3F);
        }
        for (int s = 0; s < seconds; ++s) {
            writer.write(second);
        }
        writer.finish();
        files.push_back(file.string());
    }
    return files;
}

// A window on a fresh copy of the converter's folder, answering its questions with OK or Yes.
struct Scene {
    Scene(const fs::path& app, const fs::path& scratch, sonoxa::StartupLanguage language)
        : window({app, app / "sonoxa.ini", scratch / "system"}, language) {
        // Set before create(), so that a question asked while the window is being built gets its
        // answer as well. Nobody is there to click a message box.
        window.setAnswerer([](const sonoxa::MessageBoxRequest& box) {
            return box.buttons == sonoxa::MessageBoxRequest::Buttons::YesNo ? sonoxa::BoxAnswer::Yes
                                                                            : sonoxa::BoxAnswer::Ok;
        });
        window.create({});
        window.show();
        // A window that is not exposed in time is only reported; the scene carries on with it.
        if (!QTest::qWaitForWindowExposed(&window)) {
            std::fprintf(stderr, "the window was not shown\n");
        }
    }
    sonoxa::gui::SkinnedWindow window;
};

// The lists' right-click menu as the window shows it.
bool saveRightClickMenu(Scene& scene, const QDir& out, const char* name) {
    scene.window.logic().OnContextMenu(true);
    // Runs the event loop for 50 ms so that the menu can be laid out and painted before the grab.
    QTest::qWait(50);
    QMenu& menu = scene.window.menus().popup(sonoxa::Popup::RightClick);
    const bool ok = save(menu.grab().toImage(), out, name);
    // An open popup holds on to mouse and keyboard input, so it is closed before the next picture.
    menu.close();
    return ok;
}

// The right-click menu's "More formats" as it opens beside its item.
bool saveMoreFormatsMenu(Scene& scene, const QDir& out, const char* name) {
    scene.window.logic().OnContextMenu(true);
    QTest::qWait(50);
    QMenu& menu = scene.window.menus().popup(sonoxa::Popup::RightClick);
    QMenu* moreFormats = nullptr;
    for (QAction* action : menu.actions()) {
        // The submenu is known by the command of its first entry, not by its title, so the search
        // works in a translated window too. value(0) yields a null pointer for an empty list,
        // which passes over an empty submenu.
        if (action->menu() != nullptr && action->menu()->actions().value(0) != nullptr &&
            action->menu()->actions().value(0)->data().toInt() == sonoxa::cmd::kToFlac) {
            moreFormats = action->menu();
        }
    }
    // Without the submenu the result is false and no picture is written, but the right-click menu
    // is still closed below.
    bool ok = moreFormats != nullptr;
    if (ok) {
        // Opened by hand at the top right corner of the parent menu, as no pointer hovers over the
        // item.
        moreFormats->popup(menu.geometry().topRight());
        QTest::qWait(50);
        ok = save(moreFormats->grab().toImage(), out, name);
        moreFormats->close();
    }
    menu.close();
    return ok;
}

// The Mp3 page with its bit rate and the pages of the targets beside the skin's five.
void saveOptionsPages(Scene& scene, const QDir& out, const std::string& suffix, bool& ok) {
    // Each pair is a page's index in the dialog's tabs and the word for its file name: {6, "flac"}
    // becomes sonoxa-options-flac.png, or sonoxa-options-flac-chinese.png with that suffix. The
    // numbers have to follow the order of the tabs.
    const std::pair<int, const char*> pages[] = {{2, "mp3"},  {6, "flac"},   {7, "alac"},
                                                 {8, "opus"}, {9, "vorbis"}, {10, "aac"}};
    // The timer is started before the command because the modal dialog runs its own event loop
    // inside OnCommand(); the lambda fires in that loop. It captures this function's locals by
    // reference, so OnCommand() must not return before it has run.
    QTimer::singleShot(100, [&] {
        if (auto* dialog =
                dynamic_cast<sonoxa::gui::OptionsDialog*>(QApplication::activeModalWidget())) {
            for (const auto& [index, id] : pages) {
                dialog->pages().setCurrentIndex(index);
                // Gives the newly chosen page time to be laid out and painted.
                QTest::qWait(20);
                const std::string name = std::string("sonoxa-options-") + id + suffix + ".png";
                ok &= save(dialog->grab().toImage(), out, name.c_str());
            }
            // Ends the dialog's loop, which lets OnCommand() return; without it the program would
            // wait for a user. Rejecting also leaves the dialog as Cancel would.
            dialog->reject();
        }
    });
    scene.window.logic().OnCommand(sonoxa::cmd::kOptions);
}

// The modal dialog a command opens, as it first shows.
template <typename Dialog>
void saveDialog(Scene& scene, int command, const QDir& out, const char* name, bool& ok) {
    // Works as in saveOptionsPages: the timer is armed first and fires inside the dialog's own
    // loop. The cast makes sure that only a dialog of the expected type is pictured and dismissed.
    QTimer::singleShot(100, [&] {
        if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) {
            ok &= save(dialog->grab().toImage(), out, name);
            dialog->reject();
        }
    });
    scene.window.logic().OnCommand(command);
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a value the caller has already set, so the tool can also be run on
    // another Qt platform. Both calls come before QApplication, which reads the platform when it
    // is constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QAJ_AUDIO", "null", 0);
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_window OUT_DIR APP_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const fs::path scratch = fs::temp_directory_path() / "sonoxa-render-window";
    // The folder has a fixed name, so what an interrupted run left behind is cleared before
    // anything is copied.
    fs::remove_all(scratch);
    const fs::path app = scratch / "Dav2idi";
    fs::create_directories(app);
    // The scenes work on this copy, settings file included, so the staged folder given as APP_DIR
    // is only read.
    fs::copy(fs::absolute(argv[2]), app, fs::copy_options::recursive);
    // These replace the caller's values, unlike the two above, so that lookups of the home, data
    // and configuration folders end in the scratch folder. setenv() copies the string, so the
    // temporary path may go away after the call.
    setenv("HOME", (scratch / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch / "home" / ".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch / "home" / ".config").c_str(), 1);
    const auto songs = makeSongs(scratch / "songs", 40);
    bool ok = true;

    {
        // The braces end this scene, and with it its window, before the second one opens on the
        // same copied folder.
        Scene scene(app, scratch, {});
        ok &= save(shaped(scene.window), out, "sonoxa-window-empty.png");
        scene.window.logic().OnDrop(songs);
        // Carries out the adds at once, so that the rows exist when row 1 is selected below.
        scene.window.logic().runQueuedAdds();
        scene.window.logic().lists().songList().selectAndFocus(1);
        QTest::qWait(50);
        ok &= save(shaped(scene.window), out, "sonoxa-window-songs.png");

        ok &= saveRightClickMenu(scene, out, "sonoxa-menu.png");
        ok &= saveMoreFormatsMenu(scene, out, "sonoxa-menu-more-formats.png");
        auto& rows = scene.window.logic().lists().songList();
        // Fills the selected row so that the property dialog opened next has texts to show.
        rows.setText(1, sonoxa::songcol::kTitle, "Harbour Lights");
        rows.setText(1, sonoxa::songcol::kArtist, "The Quay Singers");
        rows.setText(1, sonoxa::songcol::kGenre, "Folk ");
        rows.setText(1, sonoxa::songcol::kComment, "Recorded live, 1998");
        saveDialog<sonoxa::gui::SongPropertyDialog>(scene, sonoxa::cmd::kEditSong, out,
                                                    "sonoxa-song-property.png", ok);
        saveDialog<sonoxa::gui::SearchSongDialog>(scene, 40006, out, "sonoxa-search-song.png", ok);
        saveDialog<sonoxa::gui::OptionsDialog>(scene, sonoxa::cmd::kOptions, out,
                                               "sonoxa-options.png", ok);
        saveOptionsPages(scene, out, "", ok);
        {
            // The 40.0 given for each path matches the 40 seconds that makeSongs() wrote. The
            // estimate is declared before the dialog that uses it and so outlives it.
            sonoxa::EstimateRun estimate(rows, sonoxa::TargetType::Mp3,
                                         scene.window.logic().preferences(),
                                         [](const std::string&) { return 40.0; });
            sonoxa::gui::ConfirmDialog confirm(&scene.window, estimate);
            const auto* finalSize = confirm.findChild<QLabel*>(QStringLiteral("1062"));
            // The label is found by its object name, and its text is polled until it ends in "MB",
            // so the picture shows a finished size. If the time runs out, ok becomes false but the
            // picture is still taken.
            ok &= QTest::qWaitFor([&] { return finalSize->text().endsWith(QStringLiteral("MB")); });
            ok &= save(confirm.grab().toImage(), out, "sonoxa-confirm.png");
        }

        // Written out instead of calling saveDialog() because the address has to be filled in
        // before the grab.
        QTimer::singleShot(100, [&] {
            if (auto* dialog =
                    dynamic_cast<sonoxa::gui::AddUrlDialog*>(QApplication::activeModalWidget())) {
                dialog->edit().setText(QStringLiteral("http://radio.example.org/live/news.rm"));
                ok &= save(dialog->grab().toImage(), out, "sonoxa-add-url.png");
                dialog->reject();
            }
        });
        scene.window.logic().OnCommand(40005);

        // Caught while the first songs are done and the last still wait.
        scene.window.logic().OnCommand(sonoxa::cmd::kToMp3);
        const auto& lists = scene.window.logic().lists();
        // Waits for the third song to reach a progress of 2, at most 500 rounds of 10 ms, about 5
        // seconds; the picture is taken either way.
        for (int wait = 0; wait < 500 && lists.SongProgress(2) < 2; ++wait) {
            QTest::qWait(10);
        }
        ok &= save(shaped(scene.window), out, "sonoxa-window-converting.png");
        // Stops the conversion before the scene's window is destroyed.
        scene.window.logic().OnCommand(sonoxa::cmd::kStopConversion);
    }
    {
        auto catalogue = std::make_unique<QTranslator>();
        const bool loaded =
            catalogue->load(QString::fromStdString((app / "Sonoxa936.qm").string()));
        if (loaded) {
            // Installed before the scene is built, so that texts translated during its
            // construction come from this catalogue. Qt does not take ownership of it; the
            // unique_ptr must keep it alive while it is installed.
            QCoreApplication::installTranslator(catalogue.get());
        }
        // If the catalogue does not load, the scene is still made and is told so by the second
        // value.
        Scene scene(app, scratch, {1, loaded});
        scene.window.logic().OnDrop(songs);
        scene.window.logic().runQueuedAdds();
        QTest::qWait(50);
        ok &= save(shaped(scene.window), out, "sonoxa-window-chinese.png");
        ok &= saveRightClickMenu(scene, out, "sonoxa-menu-chinese.png");
        ok &= saveMoreFormatsMenu(scene, out, "sonoxa-menu-more-formats-chinese.png");
        scene.window.logic().lists().songList().selectAndFocus(0);
        saveDialog<sonoxa::gui::SongPropertyDialog>(scene, sonoxa::cmd::kEditSong, out,
                                                    "sonoxa-song-property-chinese.png", ok);
        saveDialog<sonoxa::gui::SearchSongDialog>(scene, 40006, out,
                                                  "sonoxa-search-song-chinese.png", ok);
        saveDialog<sonoxa::gui::OptionsDialog>(scene, sonoxa::cmd::kOptions, out,
                                               "sonoxa-options-chinese.png", ok);
        saveOptionsPages(scene, out, "-chinese", ok);
        if (loaded) {
            QCoreApplication::removeTranslator(catalogue.get());
        }
    }
    for (int language : {0, 1}) {
        // A language without a picture is skipped and does not count as a failure.
        if (const auto picture = sonoxa::splashPicture(app, language)) {
            ok &= save(QImage(QString::fromStdString(picture->string())), out,
                       language == 0 ? "sonoxa-splash-en.png" : "sonoxa-splash-cn.png");
        }
    }
    fs::remove_all(scratch);
    // One failed picture is enough for status 1, though the others have been attempted by then.
    return ok ? 0 : 1;
}
