#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "platform/fs/AppFolder.h"
#include "qajtools/cli/ClipInspector.h"
#include "qajtools/cli/CommandLine.h"
#include "qajtools/cli/HeadlessClipMaker.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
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
    std::fputs(qaj::cli::kUsage, stdout);
    return 0;
}
