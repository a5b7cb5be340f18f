#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "sonoxa/app/BatchConversion.h"
#include "sonoxa/app/BatchOptions.h"
#include "sonoxa/app/PlayCommand.h"
#include "sonoxa/app/WindowStartup.h"
#include "sonoxa/settings/ConverterFolders.h"
#include "sonoxa/settings/LoadPreferences.h"
#include "sonoxa/settings/RealCodecEnvironment.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

void stopOnSignals() {
    // The first interrupt stops the work and lets it clean up; a second one ends the program at
    // once.
    struct sigaction action {};
    action.sa_handler = requestStop;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    // A closed output (a pipe to head) must not end the program before it cleaned up.
    std::signal(SIGPIPE, SIG_IGN);
}

// The manual page is made from this text: the window's line, then each command line's.
void printHelp() {
    std::cout << "Converts songs to WAV, MP3, RA, WMA or DAC, in a skinned window or from the\n"
                 "command line, and packs them into self-playing albums.\n\n"
                 "usage: Sonoxa [FILE|FOLDER|LIST.acu...]\n"
                 "  the window, one per user: a later start hands its files to the running one\n"
              << sonoxa::kBatchUsage
              << "usage: Sonoxa --play FILE...\n"
                 "  plays the songs through the preview to their ends, with a progress line\n"
                 "usage: Sonoxa --help | --version\n"
                 "  --help            this text\n"
                 "  --version         the version\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
        printHelp();
        return 0;
    }
    if (!arguments.empty() && arguments[0] == "--version") {
        std::cout << "Sonoxa " QAJ_SUITE_VERSION "\n";
        return 0;
    }
    if (const auto songs = sonoxa::parsePlayArguments(arguments)) {
        stopOnSignals();
        return sonoxa::playSongs(sonoxa::installedConverterFolders().appFolder, *songs, std::cout,
                                 isatty(STDOUT_FILENO) != 0, stopRequested);
    }
    const auto parsed = sonoxa::parseBatchOptions(arguments);
    if (!parsed) {
        // No batch asked for: the window, with the files named.
        return sonoxa::runConverterWindow(argc, argv);
    }
    if (const auto* error = std::get_if<sonoxa::BatchUsageError>(&*parsed)) {
        std::cerr << "Sonoxa: " << error->message << "\n" << sonoxa::kBatchUsage;
        return sonoxa::kBatchUsageError;
    }
    const auto& options = std::get<sonoxa::BatchOptions>(*parsed);

    // The stop button of the batch.
    stopOnSignals();

    const sonoxa::ConverterFolders folders = sonoxa::installedConverterFolders();
    platform::RegistryStore registry;
    sonoxa::RealCodecEnvironment realCodecs(folders);
    const sonoxa::Preferences preferences = sonoxa::LoadPreferences(folders, registry, realCodecs);
    // A report on standard output leaves the words to standard error.
    const bool reportOnStdout = options.report == "-";
    std::ostream& words = reportOnStdout ? std::cerr : std::cout;
    const bool terminal = isatty(reportOnStdout ? STDERR_FILENO : STDOUT_FILENO) != 0;
    const char* noColour = std::getenv("NO_COLOR");
    sonoxa::BatchConversion batch(folders.appFolder, preferences, words, terminal,
                                  noColour == nullptr || *noColour == '\0', stopRequested);
    return batch.Run(options);
}
