/*
 * Streams PCM from a WAV through an MP3 encoder into a staged file, one buffer at a time. The
 * reader comes first because its format sets up the encoder. Encoder errors leave as MediaError
 * carrying the WAV's path, while errors of other types pass through unchanged.
 */
#include "components/wav2mp3/WavToMp3.h"

#include <string>
#include <vector>

#include "common/mp3/Mp3Encoder.h"
#include "platform/fs/StagedFile.h"
#include "platform/media/MediaError.h"
#include "platform/media/WavFile.h"

namespace wav2mp3 {

using mp3::Mp3Encoder;
using mp3::Mp3Use;
using platform::media::MediaError;

namespace {

MediaError cannotEncode(const std::filesystem::path& wav, const char* why) {
    std::string text = "cannot encode '";
    text += wav.string();
    text += "': ";
    text += why;
    return MediaError(text);
}

}  // namespace

std::filesystem::path mp3PathFor(const std::filesystem::path& wav) {
    // Only the last extension changes: clip.v2.wav gives clip.v2.mp3.
    return std::filesystem::path(wav).replace_extension(".mp3");
}

Mp3Written encodeWavToMp3(const std::filesystem::path& wav, const std::filesystem::path& mp3,
                          platform::ProgressListener& progress) {
    platform::media::WavReader reader(wav);
    if (reader.dataBytes() == 0) {
        throw cannotEncode(wav, "it holds no sound");
    }
    try {
        Mp3Encoder encoder(reader.format(), kClipKbitPerSecond, Mp3Use::ClipTimeline);
        platform::StagedFile out(mp3);
        // Sized to the encoder's limit, so whatever one read returns fits one encode call.
        std::vector<std::uint8_t> pcm(encoder.maxInputBytes());
        std::uint64_t done = 0;
        progress.progress(0);
        while (const std::size_t got = reader.read(pcm)) {
            out.write(encoder.encode(std::span(pcm).first(got)));
            done += got;
            progress.progress(static_cast<double>(done) / static_cast<double>(reader.dataBytes()));
        }
        // The encoder's remaining output must be written before the commit, or the MP3 would lack
        // its end.
        out.write(encoder.finish());
        out.commit();
        // At 44100 Hz with 4-byte frames this is 176400, so 882000 data bytes give 5 seconds.
        const auto bytesPerSecond = reader.format().sampleRate * reader.format().bytesPerFrame();
        return {static_cast<double>(reader.dataBytes()) / bytesPerSecond, encoder.kbitPerSecond(),
                out.bytesWritten()};
    } catch (const Mp3Encoder::Error& e) {
        throw cannotEncode(wav, e.what());
    }
}

}  // namespace wav2mp3
