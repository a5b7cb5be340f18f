/*
 * Makes the sound in two steps that must run in order: the decoder's chunks go into a WAV, then an
 * external encoder turns that WAV into the MP3. Both steps report a stop as PathStopped and other
 * failures as exceptions of their own.
 */
#include "qajtools/cli/ClipSound.h"

#include <stdexcept>

#include "platform/TerminalProgress.h"
#include "platform/fs/InstalledLayout.h"
#include "platform/media/AudioTrackDecoder.h"
#include "platform/media/WavFile.h"
#include "platform/process/Process.h"
#include "qajtools/cli/ClipPaths.h"

namespace qaj::cli {

namespace fs = std::filesystem;

namespace {

void extractSound(const fs::path& video, const fs::path& wav, bool mono,
                  const std::stop_token& stop, std::ostream& out) {
    const platform::media::PcmFormat format{11025, mono ? 1 : 2, 16};
    platform::media::AudioTrackDecoder decoder(video, format);
    platform::media::WavWriter writer(wav, format);
    // Whole lines only: the picture path and the encoder tool print beside us.
    platform::TerminalProgress progress(out, false);
    progress.start("[1/4] sound to WAV");
    const double duration = decoder.durationSeconds();
    // An empty chunk marks the end of the track. The stop is checked before each write, so a long
    // track can be abandoned midway.
    for (auto chunk = decoder.next(); !chunk.empty(); chunk = decoder.next()) {
        throwIfStopped(stop);
        writer.write(chunk);
        if (duration > 0) {
            progress.progress(decoder.decodedSeconds() / duration);
        }
    }
    // The WAV must be complete before the encoder opens it.
    writer.finish();
    progress.progress(1.0);
    progress.end();
}

void encodeMp3(const fs::path& wav, const fs::path& mp3, const fs::path& toolDir,
               const std::stop_token& stop, std::ostream& out) {
    out << "[2/4] WAV to 48 kbit/s MP3" << std::endl;
    const fs::path tool = toolDir / platform::layout::kEncoderProgram;
    const int code = platform::runAndWait({tool, {wav.string()}, toolDir}, stop);
    // Checked before the exit code, so that a tool ended by a stop is not reported as an encoder
    // failure.
    throwIfStopped(stop);
    // The tool is given only the WAV's path, and its result is looked for beside it under the same
    // stem. Exit code 0 is not enough: the file must exist too.
    fs::path made = wav;
    made.replace_extension(".mp3");
    if (code != 0 || !fs::exists(made)) {
        std::string message = "the MP3 encoder ";
        message.append(tool.string()).append(" did not make ").append(made.string());
        throw std::runtime_error(message);
    }
    // The rename is needed only when the caller wants a name other than the one derived from the
    // WAV.
    if (made != mp3) {
        fs::rename(made, mp3);
    }
}

}  // namespace

void makeClipSound(const fs::path& video, bool mono, const fs::path& wav, const fs::path& mp3,
                   const fs::path& encoderFolder, std::stop_token stop, std::ostream& out) {
    extractSound(video, wav, mono, stop, out);
    encodeMp3(wav, mp3, encoderFolder, stop, out);
}

}  // namespace qaj::cli
