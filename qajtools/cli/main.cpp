#include <QApplication>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "platform/fs/AppFolder.h"
#include "platform/fs/WorkingFolder.h"
#include "platform/process/Process.h"
#include "platform/process/SignalStop.h"
#include "platform/widgets/QtOwnTexts.h"
#include "qajtools/cli/ClipInspector.h"
#include "qajtools/cli/CommandLine.h"
#include "qajtools/cli/HeadlessClipMaker.h"
#include "qajtools/gui/CQAJToolsDlg.h"

namespace {

// The manual page is made from this text, so it says what the window and each mode do.
void printHelp() {
    std::fputs(
        "Makes QAJ clips for small-screen players from videos: 1024 bytes of 48 kbit/s MP3\n"
        "and one 96 x 64 picture per unit. Without a command it opens the four-step wizard.\n\n",
        stdout);
    std::fputs(qaj::cli::kUsage, stdout);
    std::fputs(
        "       QAJTools [--help | --version]\n\n"
        "  --make-clip VIDEO  make a clip without a window: sound, MP3, pictures, merge\n"
        "  --start hh:mm:ss   where the clip starts in the video\n"
        "  --margins L,T,R,B  the margins cut from the player's picture (0 to 50)\n"
        "  --mono             one sound channel\n"
        "  --color-change     red in the high pixel bits\n"
        "  -o OUT.QAJ         the clip (default: the working folder, ~/QAJ or "
        "$QAJ_WORKDIR)\n"
        "  --inspect CLIP     units and seconds of a clip\n"
        "  --sheet OUT.png    a contact sheet of its pictures\n"
        "  --mp3 OUT.mp3      its sound\n"
        "  -h, --help         this text\n"
        "  --version          the version\n",
        stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
        printHelp();
        return 0;
    }
    if (!arguments.empty() && arguments[0] == "--version") {
        std::puts("QAJTools " QAJ_SUITE_VERSION);
        return 0;
    }
    const qaj::cli::Command command = qaj::cli::parseCommandLine(arguments);
    if (const auto* make = std::get_if<qaj::cli::MakeClipOptions>(&command)) {
        // The encoder writes into this run's scratch folder: it must not outlive the run.
        platform::askHelpersToEndWithUs();
        // Before any thread: Ctrl-C, SIGTERM and SIGHUP end the run as a failure does.
        const platform::SignalStop stopSignals;
        return qaj::cli::HeadlessClipMaker(platform::applicationFolder(),
                                           qaj::cli::PathOrder::Concurrent, stopSignals.token())
            .run(*make);
    }
    if (const auto* inspect = std::get_if<qaj::cli::InspectOptions>(&command)) {
        return qaj::cli::inspectClip(*inspect);
    }
    if (const auto* error = std::get_if<qaj::cli::UsageError>(&command)) {
        std::fprintf(stderr, "QAJTools: %s\n%s", error->message.c_str(), qaj::cli::kUsage);
        return 2;
    }
    // No command: the wizard's window, modal, ending the program when it closes.
    QApplication app(argc, argv);
    // The wizard speaks only Chinese; so must the file dialogs and message boxes Qt makes.
    platform::QtOwnTexts qtTexts;
    qtTexts.setChinese(true);
    qaj::gui::QtDialogPrompter prompter;
    qaj::gui::CQAJToolsDlg dialog({platform::applicationFolder(), platform::defaultWorkingFolder()},
                                  prompter);
    dialog.exec();
    return 0;
}
