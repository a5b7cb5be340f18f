/*
 * Writes PCM out as an MP3 file through one LAME encoder and one FFmpeg output context. The
 * constructor writes the ID3v2 tag and notes where the frames begin; write() then appends encoded
 * frames, and finish() flushes the encoder, adds the ID3v1 tag and goes back to fill in the Info
 * frame. All bytes pass through put(), which checks for errors after each write.
 */
#include "components/engine/server/Mp3File.h"

#include <algorithm>

#include "common/tags/Id3v1Block.h"
#include "common/tags/Id3v2Tag.h"
#include "components/engine/server/AvioOutput.h"

namespace xevo {

namespace ff = platform::media::ffmpeg;

namespace {

// When vbr is set, bitRate is ignored.
mp3::Mp3Encoder encoderFor(const platform::media::PcmFormat& format, int bitRate,
                           std::optional<mp3::VbrQuality> vbr) {
    return vbr ? mp3::Mp3Encoder(format, *vbr)
               : mp3::Mp3Encoder(format, bitRate, mp3::Mp3Use::Song);
}

}  // namespace

Mp3File::Mp3File(const std::filesystem::path& file, platform::media::PcmFormat format, int bitRate,
                 std::optional<mp3::VbrQuality> vbr, const tags::SongTags& song)
    : file_(file),
      format_(format),
      encoder_(encoderFor(format, bitRate, vbr)),
      id3v1_(tags::Id3v1Block(song)) {
    ff::silenceLibraryLog();
    output_.reset(openForWriting(file_));
    const auto id3v2 = tags::Id3v2Tag(song);
    put(id3v2);
    // Stays 0 when the song gives no ID3v2 bytes.
    framesStart_ = static_cast<std::int64_t>(id3v2.size());
}

Mp3File::~Mp3File() = default;

void Mp3File::write(std::span<const std::uint8_t> pcm) {
    while (!pcm.empty()) {
        const auto part = pcm.first(std::min(pcm.size(), encoder_.maxInputBytes()));
        put(encoder_.encode(part));
        pcm = pcm.subspan(part.size());
    }
}

void Mp3File::finish() {
    put(encoder_.finish());
    if (id3v1_) {
        put({reinterpret_cast<const std::uint8_t*>(id3v1_->data()), id3v1_->size()});
    }
    // The Info frame can only be filled in once every frame is known.
    const auto info = encoder_.infoFrame();
    if (!info.empty()) {
        // This comes after the ID3v1 tag because the seek leaves the position at the first frame,
        // where anything appended later would overwrite sound.
        const std::int64_t start = avio_seek(output_.get(), framesStart_, SEEK_SET);
        if (start < 0) {
            throwCannotWrite(file_, static_cast<int>(start));
        }
        put(info);
    }
    // Released first so that the deleter cannot close the same context again.
    AVIOContext* output = output_.release();
    closeWritten(output, file_);
}

void Mp3File::put(std::span<const std::uint8_t> mp3) {
    // avio_write returns no result; errors stay in the context.
    avio_write(output_.get(), mp3.data(), static_cast<int>(mp3.size()));
    checkWritten(*output_, file_);
}

}  // namespace xevo
