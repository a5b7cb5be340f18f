#include <unistd.h>

#include <csignal>
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto songs = sonoxa::ParsePlayArguments(arguments)) {
        stopOnSignals();
        return sonoxa::PlaySongs(sonoxa::installedConverterFolders().appFolder, *songs, std::cout,
                                 isatty(STDOUT_FILENO) != 0, stopRequested);
    }
    const auto parsed = sonoxa::ParseBatchOptions(arguments);
    if (!parsed) {
        // No batch asked for: the window, with the files named.
        return sonoxa::RunConverterWindow(argc, argv);
    }
    if (const auto* error = std::get_if<sonoxa::BatchUsageError>(&*parsed)) {
        std::cerr << "Sonoxa: " << error->message << "\n" << sonoxa::kBatchUsage;
        return 2;
    }
    const auto& options = std::get<sonoxa::BatchOptions>(*parsed);

    // The stop button of the batch.
    stopOnSignals();

    const sonoxa::ConverterFolders folders = sonoxa::installedConverterFolders();
    platform::RegistryStore registry;
    sonoxa::RealCodecEnvironment realCodecs(folders);
    const sonoxa::Preferences preferences = sonoxa::LoadPreferences(folders, registry, realCodecs);
    sonoxa::BatchConversion batch(folders.appFolder, preferences, std::cout,
                                  isatty(STDOUT_FILENO) != 0, stopRequested);
    return batch.Run(options);
}
