/*
 * Runs the Tools2 command line: it reads the arguments, settles the list of WAVs, checks their
 * output paths and then encodes them one after another. Everything that can refuse the whole run
 * comes before the first file is encoded. After that, a failed file only changes the exit code.
 */
#include "components/wav2mp3/Tools2Command.h"

#include <filesystem>
#include <iomanip>
#include <stdexcept>

#include "components/wav2mp3/PendingWavs.h"
#include "components/wav2mp3/WavToMp3.h"
#include "platform/TerminalProgress.h"
#include "platform/fs/FileIdentities.h"
#include "platform/fs/WorkingFolder.h"
#include "platform/media/MediaError.h"

namespace wav2mp3 {

using platform::TerminalProgress;

namespace {

constexpr const char* kUsage =
    "usage: Tools2 [FILE.wav...]\n"
    "Encodes WAV files to 48 kbit/s constant bit rate MP3 files named like them (.mp3).\n"
    "Without files: every WAV in the clip maker's working folder ($QAJ_WORKDIR, or ~/QAJ)\n"
    "that has no MP3 yet.\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

// Returns whether the file was encoded.
bool encodeOne(const std::filesystem::path& wav, std::ostream& out, std::ostream& err,
               TerminalProgress& progress) {
    const auto mp3 = mp3PathFor(wav);
    progress.start(wav.filename().string());
    try {
        const Mp3Written written = encodeWavToMp3(wav, mp3, progress);
        progress.end();
        out << wav.filename().string() << " -> " << mp3.filename().string() << ": " << std::fixed
            << std::setprecision(1) << written.seconds << " s, " << written.kbitPerSecond
            << " kbit/s, " << written.bytes << " bytes\n";
        return true;
    } catch (const std::runtime_error& e) {  // MediaError, FileError
        // The progress display is ended before any message, on this path as on the successful one.
        progress.end();
        // Results already written to `out` are pushed out first, so they keep their place before
        // the error when both streams share a terminal.
        out << std::flush;
        err << e.what() << '\n';
        return false;
    }
}

}  // namespace

int runTools2(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
              bool terminal) {
    std::vector<std::filesystem::path> wavs;
    for (const auto& argument : arguments) {
        // Arguments are read from left to right and the first help or unknown option ends the run,
        // so "a.wav --help" encodes nothing.
        if (argument == "--help" || argument == "-h") {
            out << kUsage;
            return 0;
        }
        if (argument.starts_with('-')) {
            err << "Tools2: unknown option '" << argument << "'\n" << kUsage;
            return 2;
        }
        wavs.emplace_back(argument);
    }
    if (arguments.empty()) {
        try {
            const auto folder = platform::defaultWorkingFolder();
            wavs = wavsWithoutMp3(folder);
            // Nothing left to do counts as success, so this returns 0.
            if (wavs.empty()) {
                out << "no WAV without an MP3 in " << folder.string() << '\n';
                return 0;
            }
        } catch (const std::runtime_error& e) {
            err << e.what() << '\n';
            return 1;
        }
    }
    // The outputs are worked out for the whole list because two inputs can map to one MP3: "a.wav"
    // and "a.wave" both give "a.mp3".
    std::vector<std::filesystem::path> mp3s;
    for (const auto& wav : wavs) {
        mp3s.push_back(mp3PathFor(wav));
    }
    if (const auto clash = platform::outputClash(wavs, mp3s)) {
        err << "Tools2: " << *clash << "; nothing was encoded\n";
        return 2;
    }
    TerminalProgress progress(out, terminal);
    bool allEncoded = true;
    for (const auto& wav : wavs) {
        // encodeOne stands on the left of && so that it still runs after an earlier failure;
        // swapped, the first failure would skip the remaining files.
        allEncoded = encodeOne(wav, out, err, progress) && allEncoded;
    }
    return allEncoded ? 0 : 1;
}

}  // namespace wav2mp3
