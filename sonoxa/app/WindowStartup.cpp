/*
 * Starts the converter's window, or passes the command line on to a copy that is already running.
 * runConverterWindow claims the instance name; if another copy holds it, handOver sends the files
 * there and the process ends. Otherwise the language is chosen, the splash picture shown, the
 * window built and the event loop run. Files from later starts may arrive before the window can
 * take them, so they wait in `early` and are delivered once it is shown.
 */
#include "sonoxa/app/WindowStartup.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <filesystem>
#include <iostream>

#include "platform/fs/AppFolder.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/media/Encoders.h"
#include "platform/text/ChineseLocale.h"
#include "sonoxa/gui/AppIcon.h"
#include "sonoxa/gui/MessageBoxes.h"
#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/gui/SplashWindow.h"
#include "sonoxa/settings/AcuAssociation.h"
#include "sonoxa/settings/ConverterFolders.h"
#include "sonoxa/songs/SongPathList.h"
#include "sonoxa/window/CommandLine.h"
#include "sonoxa/window/IncomingMessages.h"
#include "sonoxa/window/StartupChoices.h"

namespace sonoxa {

namespace {

// Claiming and handing over must use the same name, or a later start would not find the running
// copy.
const QString kInstanceName = QStringLiteral("Sonoxa_Wnd");
constexpr int kSendTimeoutMs = 10000;
constexpr int kSplashWaitMs = 1500;

// A later start: its files go to the running copy, one message per folder, and its song-list
// file after them.
int handOver(const CommandLineFiles& files) {
    std::vector<std::string> unlisted;
    std::vector<platform::CopyData> messages;
    for (auto& list : songPathListsByFolder(files.songs, unlisted)) {
        // The size counts one byte beyond the text: a list of 20 bytes is announced as 21.
        messages.push_back({kAddSongsMessage, static_cast<std::uint32_t>(list.size() + 1), list});
    }
    if (!files.acuFile.empty()) {
        messages.push_back(
            {kOpenAcuMessage, static_cast<std::uint32_t>(files.acuFile.size() + 1), files.acuFile});
    }
    for (const auto& file : unlisted) {
        std::cerr << "Sonoxa: " << file << ": a name holding byte 0x01 cannot be handed over\n";
    }
    // A start without files has nothing to send and ends as a success, without contacting the
    // running copy.
    if (messages.empty()) {
        return 0;
    }
    if (!platform::SingleInstance::sendToRunning(kInstanceName, messages, kSendTimeoutMs)) {
        std::cerr << "Sonoxa: the running converter did not take the files\n";
        return 1;
    }
    return 0;
}

// The start-up picture; the wait lets it paint while input waits for the window.
void showSplash(const std::filesystem::path& appFolder, int uiLanguage) {
    const auto picture = splashPicture(appFolder, uiLanguage);
    if (!picture) {
        return;
    }
    QImage image(QString::fromStdString(picture->string()));
    // A picture that cannot be read costs just the splash; the start goes on.
    if (image.isNull()) {
        return;
    }
    auto* splash = new gui::SplashWindow(std::move(image));
    splash->show();
    QEventLoop wait;
    QTimer::singleShot(kSplashWaitMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

// Opens a dialog, so the QApplication must exist by now. The box has no parent because the main
// window is not on screen at any of the calls.
void failed(const std::string& text) {
    std::cerr << "Sonoxa: " << text << "\n";
    MessageBoxRequest box;
    box.caption = "Initialization";
    box.text = text;
    box.icon = MessageBoxRequest::Icon::Warning;
    gui::showMessageBox(nullptr, box);
}

}  // namespace

// QApplication keeps a reference to argc, so the caller's variable has to outlive it.
int runConverterWindow(int& argc, char** argv) {
    QApplication application(argc, argv);
    std::vector<std::string> arguments;
    // Read back from Qt after the application is built, when Qt has taken out the options meant
    // for itself. The first entry is the program name.
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        arguments.push_back(argument.toStdString());
    }
    // The current folder is passed in because relative names belong to this start's folder, which
    // a running copy need not share.
    const CommandLineFiles files = CheckCommandLine(arguments, std::filesystem::current_path());
    // Comes before the claim, so a start that just hands its files over registers the type as
    // well. It is skipped when the program's own path is unknown.
    if (const auto executable = platform::executablePath(); !executable.empty()) {
        platform::RegistryStore registry;
        RegisterAcuType(executable, registry, userAcuAssociationPlaces());
    }
    // The callback below holds references to this list and to `window`, so both are declared
    // before the instance and outlive it.
    std::vector<platform::CopyData> early;  // messages that came before the window
    gui::SkinnedWindow* window = nullptr;
    std::unique_ptr<platform::SingleInstance> instance;
    try {
        instance = platform::SingleInstance::claim(kInstanceName, [&](const platform::CopyData& m) {
            if (window != nullptr) {
                window->logic().OnCopyData(m);
            } else {
                early.push_back(m);
            }
        });
    } catch (const std::exception& error) {
        // An exception means that listening failed, which ends the start. An empty pointer, tested
        // below, means that another copy is running.
        failed(std::string("The converter cannot listen for other starts: ") + error.what());
        return 1;
    }
    if (!instance) {
        return handOver(files);
    }

    const ConverterFolders folders = installedConverterFolders();
    const int setting =
        platform::getPrivateProfileInt("CONFIG_INFO", "LANGUAGE", 0, folders.iniPath);
    const bool chineseLocale =
        platform::isSimplifiedChineseLocale(QLocale::system().name().toStdString());
    StartupLanguage language{uiLanguageFor(setting, chineseLocale), false};
    auto catalogue = std::make_unique<QTranslator>();
    // The catalogue is tried when the setting is not 0 and the system locale is simplified
    // Chinese. If the file does not load, the start goes on with catalogueLoaded still false.
    if (setting != 0 && chineseLocale &&
        catalogue->load(QString::fromStdString((folders.appFolder / "Sonoxa936.qm").string()))) {
        // Qt does not take ownership of an installed translator, and destroying it would remove
        // its texts. It is therefore handed to the window further down, which keeps it.
        QCoreApplication::installTranslator(catalogue.get());
        language.catalogueLoaded = true;
    }
    showSplash(folders.appFolder, language.uiLanguage);

    WindowSeamSet seams;
    // Filled in before the window is built, since the set is moved into its constructor.
    seams.wmaEncoderAvailable = platform::media::hasAudioEncoder("wmav2");
    gui::SkinnedWindow main(folders, language, std::move(seams));
    if (language.catalogueLoaded) {
        main.keepStartupCatalogue(std::move(catalogue));
    }
    try {
        // An InitializationError is caught first so that its own text is shown; other standard
        // exceptions get the general one.
        main.create(files.songs, files.acuFile);
    } catch (const InitializationError& error) {
        failed(error.what());
        return 1;
    } catch (const std::exception&) {
        failed("Unknown Error");
        return 1;
    }
    main.setWindowTitle(QCoreApplication::translate("Strings", "Get Wav Audio"));
    QApplication::setWindowIcon(gui::converterIcon());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the window in the area that panels leave free. An area of 1920 x 1040 at the
        // origin has its centre at 959, 519 and a window of 400 x 300 at 199, 149, so it goes to
        // 760, 370.
        main.move(screen->availableGeometry().center() - main.rect().center());
    }
    main.show();
    main.raise();
    // Set before the loop below: a message that arrives while the early ones are being delivered
    // then goes straight to the window, and does not grow the list being walked.
    window = &main;
    for (const auto& message : early) {
        main.logic().OnCopyData(message);
    }
    const int result = QApplication::exec();
    // `main` is destroyed before the instance, which can still call back until then. Clearing the
    // pointer keeps a late message away from a window that is being torn down.
    window = nullptr;
    return result;
}

}  // namespace sonoxa
