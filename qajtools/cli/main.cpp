#include <QApplication>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "platform/fs/AppFolder.h"
#include "platform/fs/WorkingFolder.h"
#include "qajtools/cli/ClipInspector.h"
#include "qajtools/cli/CommandLine.h"
#include "qajtools/cli/HeadlessClipMaker.h"
#include "qajtools/gui/CQAJToolsDlg.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::fputs(qaj::cli::kUsage, stdout);
        return 0;
    }
    const qaj::cli::Command command = qaj::cli::parseCommandLine(arguments);
    if (const auto* make = std::get_if<qaj::cli::MakeClipOptions>(&command)) {
        return qaj::cli::HeadlessClipMaker(platform::applicationFolder()).run(*make);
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
    qaj::gui::QtDialogPrompter prompter;
    qaj::gui::CQAJToolsDlg dialog({platform::applicationFolder(), platform::defaultWorkingFolder()},
                                  prompter);
    dialog.exec();
    return 0;
}
