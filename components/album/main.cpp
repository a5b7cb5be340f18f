// Kalpo: the start of a self-playing album. It checks the album packed after it, unpacks it
// into a folder of its own, runs the album player there and removes it all when the player
// ends. "--extract DIR" only unpacks.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/abi/AlbumFormat.h"
#include "components/album/AlbumFolder.h"
#include "components/album/AlbumPayload.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/process/Process.h"

namespace {

constexpr int kDamaged = 2;

// Both are written by the signal handler; a signal before the player runs is kept for later.
std::atomic<pid_t> player{-1};
std::atomic<int> stopSignal{0};

void onSignal(int signal) {
    const pid_t pid = player.load();
    if (pid > 0) {
        ::kill(pid, signal);
    } else {
        stopSignal.store(signal);
    }
}

void handleSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        ::sigaction(signal, &action, nullptr);
    }
}

int exitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}

int extract(int program, const std::vector<album::PackedFile>& files,
            const std::filesystem::path& folder) {
    // The folders on the way are the user's, as "mkdir -p" makes them; the last is the album's.
    std::error_code error;
    if (folder.has_parent_path()) {
        std::filesystem::create_directories(folder.parent_path(), error);
    }
    if (error || (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)) {
        std::fprintf(stderr, "Kalpo: cannot make '%s': %s\n", folder.c_str(),
                     error ? error.message().c_str() : std::strerror(errno));
        return 1;
    }
    album::unpack(program, folder, album::FolderLink::Followed, files);
    return 0;
}

int play(int program, const std::vector<album::PackedFile>& files, int argc, char** argv) {
    // From before the first byte is written, so a stop never leaves a part of the album.
    handleSignals();
    const auto places = album::runFolderPlaces();
    for (const auto& place : places) {
        platform::removeAbandonedRunFolders(place, album::kAlbumRunFolder);
    }
    album::RunFolder folder;
    try {
        folder = album::unpackIntoRunFolder(program, files, places, &stopSignal);
    } catch (const album::UnpackStopped& stopped) {
        return 128 + stopped.signal();
    }
    if (const int signal = stopSignal.load(); signal != 0) {
        platform::removeRunFolder(folder);
        return 128 + signal;
    }
    platform::ProcessSpec playerStart;
    playerStart.program = folder.path / sonoxa::album::kPlayerName;
    playerStart.arguments.assign(argv + 1, argv + argc);
    playerStart.workingFolder = folder.path;
    // The player names the album after this program's file.
    std::error_code unnamed;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", unnamed);
    ::setenv("MELBRIX_ALBUM", self.filename().c_str(), 1);
    platform::askHelpersToEndWithUs(sonoxa::album::kStubPidVariable);
    const int pid = platform::startRedirected(playerStart, {});
    if (pid > 0) {
        player.store(pid);
        if (const int signal = stopSignal.exchange(0); signal != 0) {
            ::kill(pid, signal);
        }
    }
    const int status = pid > 0 ? platform::waitForStatus(pid) : -1;
    player.store(-1);
    platform::removeRunFolder(folder);
    if (pid <= 0) {
        std::fprintf(stderr, "Kalpo: the album player could not be started\n");
        return 1;
    }
    return status < 0 ? 1 : exitCodeOf(status);
}

}  // namespace

int main(int argc, char** argv) {
    const platform::UniqueFd program(::open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
    if (!program) {
        std::fprintf(stderr, "Kalpo: cannot read this program: %s\n", std::strerror(errno));
        return 1;
    }
    std::vector<album::PackedFile> files;
    try {
        files = album::readPayload(program.get());
    } catch (const album::PayloadError& error) {
        std::fprintf(stderr, "Kalpo: this album is damaged: %s\n", error.what());
        return kDamaged;
    }
    try {
        if (argc >= 2 && std::string_view(argv[1]) == "--extract") {
            if (argc != 3) {
                std::fprintf(stderr, "usage: %s [--extract FOLDER] [player arguments]\n", argv[0]);
                return kDamaged;
            }
            return extract(program.get(), files, argv[2]);
        }
        return play(program.get(), files, argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Kalpo: %s\n", error.what());
        return 1;
    }
}
