/*
 * Streams PCM into RIFF WAVE files and reads it back, handling header fields byte by byte so that
 * the machine's byte order does not matter. The writer starts with a header whose data size is
 * zero, appends the sound behind it, and on finishing goes back to overwrite that header with the
 * final sizes. The reader walks the chunks while it is constructed and stops at the first sound
 * byte, so later reads simply continue from there and count down what remains. Both keep to whole
 * sample frames, and failures surface as exceptions that name the file.
 */
#include "platform/media/WavFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/media/MediaError.h"

namespace platform::media {

namespace {

// What a WAV written while streaming carries for its data size: "up to the end".
constexpr std::uint32_t kStreamedDataSize = 0xFFFFFFFF;

// 12 bytes of RIFF header, 8 + 16 of format chunk and 8 of data chunk header; the sound starts
// right after them.
constexpr std::size_t kCanonicalHeaderBytes = 44;
constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// RIFF sizes are 32 bits and count the 36 header bytes after the size field; kept even so
// the pad byte fits too.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFEull - 36;
constexpr int kMaxSampleRate = 1'000'000;

// KSDATAFORMAT_SUBTYPE_PCM after its first two bytes, which hold the format tag.
constexpr std::array<std::uint8_t, 14> kPcmSubFormatTail = {
    0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Appends only: g++ 12 warns wrongly about "literal" + std::string temporaries.
std::string join(std::initializer_list<std::string_view> parts) {
    // The parts may view temporaries such as systemReason()'s result, which last until the
    // caller's full expression ends; the text is copied here before that.
    std::string text;
    for (const auto part : parts) {
        text.append(part);
    }
    return text;
}

// Reads errno, so call it straight after the failed operation, before another library call can
// change it.
std::string systemReason() {
    return std::generic_category().message(errno);
}

// Stores the low 16 bits and drops the rest, which putLe32 relies on: 0x00012345 becomes 45 23,
// then 01 00.
void putLe16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void putLe32(std::uint8_t* at, std::uint32_t value) {
    putLe16(at, value);
    putLe16(at + 2, value >> 16);
}

std::uint16_t le16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t le32(const std::uint8_t* at) {
    // The high half is widened to unsigned before the shift; as a plain 16-bit value it would be
    // promoted to a signed int.
    return static_cast<std::uint32_t>(le16(at)) | (static_cast<std::uint32_t>(le16(at + 2)) << 16);
}

// Compares exactly four bytes, so both the tag and the buffer must hold at least that many.
bool hasTag(const std::uint8_t* at, std::string_view tag) {
    return std::memcmp(at, tag.data(), 4) == 0;
}

std::array<std::uint8_t, kCanonicalHeaderBytes> canonicalHeader(const PcmFormat& format,
                                                                std::uint32_t dataBytes,
                                                                std::uint32_t trailingBytes = 0) {
    // Only the RIFF size counts the pad byte; the data size stays exact. With 3 data bytes and no
    // trailing chunks, the RIFF size is 36 + 4 = 40 and the data size 3.
    const auto padded = dataBytes + (dataBytes & 1u);
    const auto blockAlign = static_cast<std::uint32_t>(format.bytesPerFrame());
    std::array<std::uint8_t, kCanonicalHeaderBytes> h{};
    std::memcpy(h.data(), "RIFF", 4);
    putLe32(&h[4], static_cast<std::uint32_t>(kCanonicalHeaderBytes - 8) + padded + trailingBytes);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    putLe32(&h[16], 16);
    putLe16(&h[20], kFormatPcm);
    putLe16(&h[22], static_cast<std::uint32_t>(format.channels));
    putLe32(&h[24], static_cast<std::uint32_t>(format.sampleRate));
    // Bytes per second: 44100 Hz with 4-byte frames gives 176400. The sample rate limit keeps the
    // product within 32 bits.
    putLe32(&h[28], static_cast<std::uint32_t>(format.sampleRate) * blockAlign);
    putLe16(&h[32], blockAlign);
    putLe16(&h[34], static_cast<std::uint32_t>(format.bitsPerSample));
    std::memcpy(&h[36], "data", 4);
    putLe32(&h[40], dataBytes);
    return h;
}

void writeBytes(std::ofstream& out, const std::uint8_t* bytes, std::size_t count) {
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, PcmFormat format)
    : file_(file), format_(format) {
    // Checked before the file is opened, since opening truncates: a rejected format leaves an
    // existing file untouched.
    if ((format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.channels < 1 ||
        format.channels > 2 || format.sampleRate < 1 || format.sampleRate > kMaxSampleRate) {
        throw std::invalid_argument("WavWriter takes 8 or 16 bit mono or stereo PCM");
    }
    out_.open(file_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        throw MediaError(join({"cannot create '", file_.native(), "': ", systemReason()}));
    }
    const auto header = canonicalHeader(format_, 0);
    writeBytes(out_, header.data(), header.size());
    if (!out_) {
        throw MediaError(join({"cannot write '", file_.native(), "': ", systemReason()}));
    }
}

WavWriter::~WavWriter() {
    // Also true when finish() threw. The file is closed first because some systems refuse to
    // remove an open one, and the removal error is swallowed because a destructor must not throw.
    if (!finished_) {
        out_.close();
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
}

void WavWriter::write(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % static_cast<std::size_t>(format_.bytesPerFrame()) != 0) {
        throw std::invalid_argument("WavWriter::write takes whole sample frames");
    }
    // Tested before anything is written, so a refused block leaves the file and the count as they
    // were and the earlier sound can still be finished.
    if (dataBytes_ + bytes.size() > kMaxDataBytes) {
        throw MediaError(
            join({"cannot write '", file_.native(), "': a WAV file holds at most 4 GB"}));
    }
    writeBytes(out_, bytes.data(), bytes.size());
    if (!out_) {
        throw MediaError(join({"cannot write '", file_.native(), "': ", systemReason()}));
    }
    dataBytes_ += bytes.size();
}

void WavWriter::finish(std::span<const std::uint8_t> trailingChunks) {
    if (finished_) {
        return;
    }
    // RIFF chunks are word aligned: an odd data chunk (8-bit mono) takes a pad byte.
    if ((dataBytes_ & 1u) != 0) {
        out_.put('\0');
    }
    // The RIFF size must still fit 32 bits.
    if (dataBytes_ + (dataBytes_ & 1u) + trailingChunks.size() > kMaxDataBytes) {
        // Trailing chunks that do not fit are dropped together, without an error, so the sound
        // itself is still completed.
        trailingChunks = {};
    }
    writeBytes(out_, trailingChunks.data(), trailingChunks.size());
    const auto header = canonicalHeader(format_, static_cast<std::uint32_t>(dataBytes_),
                                        static_cast<std::uint32_t>(trailingChunks.size()));
    // The new header has the same 44 bytes as the first one, so it replaces that in place without
    // touching the sound.
    out_.seekp(0);
    writeBytes(out_, header.data(), header.size());
    // Closing flushes what is still buffered, so the stream is tested only afterwards; a full disk
    // may not show before this.
    out_.close();
    if (!out_) {
        throw MediaError(join({"cannot write '", file_.native(), "': ", systemReason()}));
    }
    finished_ = true;
}

WavReader::WavReader(const std::filesystem::path& file) : file_(file) {
    in_.open(file_, std::ios::binary);
    if (!in_) {
        throw MediaError(join({"cannot open '", file_.native(), "': ", systemReason()}));
    }
    std::error_code ec;
    // Opening a directory for reading can succeed on POSIX systems, so the kind of file is checked
    // separately. A failed query gives false and ends in the same error.
    if (!std::filesystem::is_regular_file(file_, ec)) {
        throw MediaError(join({"cannot open '", file_.native(), "': it is not a regular file"}));
    }
    in_.seekg(0, std::ios::end);
    fileBytes_ = static_cast<std::uint64_t>(in_.tellg());
    in_.seekg(0);

    std::array<std::uint8_t, 12> riff{};
    if (!readExactly(riff.data(), riff.size()) || !hasTag(riff.data(), "RIFF") ||
        !hasTag(&riff[8], "WAVE")) {
        throw notPcmWave("it has no RIFF WAVE header");
    }
    bool haveFormat = false;
    std::array<std::uint8_t, 8> chunk{};
    while (readExactly(chunk.data(), chunk.size())) {
        const std::uint32_t size = le32(&chunk[4]);
        if (hasTag(chunk.data(), "fmt ")) {
            // Leaves the stream behind the chunk and its pad byte, where the loop expects the next
            // chunk header.
            readFormat(size);
            haveFormat = true;
        } else if (hasTag(chunk.data(), "data")) {
            if (!haveFormat) {
                throw notPcmWave("its sound data comes before its format");
            }
            const auto here = static_cast<std::uint64_t>(in_.tellg());
            const std::uint64_t present = fileBytes_ - here;
            const auto frame = static_cast<std::uint64_t>(format_.bytesPerFrame());
            // Also covers a streamed WAV, whose header says 0xFFFFFFFF: its data runs to the end.
            dataBytes_ = std::min<std::uint64_t>(size, present) / frame * frame;
            // Compared in whole frames, so a stray partial frame is no cut: 10 declared and 10
            // present give 8 on both sides.
            cutShort_ = size != kStreamedDataSize && size / frame * frame > dataBytes_;
            remaining_ = dataBytes_;
            return;
        } else {
            // Widened to 64 bits first, or a size of 0xFFFFFFFF plus its pad byte would wrap to 0.
            skip(std::uint64_t{size} + (size & 1u));
        }
    }
    throw notPcmWave(haveFormat ? "it holds no sound data" : "it has no format chunk");
}

std::size_t WavReader::read(std::span<std::uint8_t> buffer) {
    const auto frame = static_cast<std::size_t>(format_.bytesPerFrame());
    // Comes before the buffer check, so at the end even an empty buffer gets 0 instead of an
    // exception.
    if (remaining_ == 0) {
        return 0;
    }
    if (buffer.size() < frame) {
        throw std::invalid_argument("WavReader::read needs room for at least one sample frame");
    }
    // Both limits are multiples of the frame size, so the result is too: a 10-byte buffer with
    // 4-byte frames takes at most 8.
    const auto wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(remaining_, buffer.size() / frame * frame));
    if (!readExactly(buffer.data(), wanted)) {
        // Later calls then report the end instead of reading on from an unknown position.
        remaining_ = 0;
        throw MediaError(
            join({"cannot read '", file_.native(), "': the file ended before its sound did"}));
    }
    remaining_ -= wanted;
    return wanted;
}

bool WavReader::readExactly(std::uint8_t* into, std::size_t count) {
    in_.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in_.gcount()) == count;
}

void WavReader::skip(std::uint64_t bytes) {
    // Callers come here only after a successful read; on a failed stream tellg() would return -1.
    const auto here = static_cast<std::uint64_t>(in_.tellg());
    // Past the end the loop's next read fails, which reports the missing chunk.
    in_.seekg(static_cast<std::streamoff>(std::min(bytes, fileBytes_ - here)), std::ios::cur);
}

void WavReader::readFormat(std::uint32_t size) {
    constexpr std::uint32_t kPlainBytes = 16;
    constexpr std::uint32_t kExtensibleBytes = 40;
    std::array<std::uint8_t, kExtensibleBytes> f{};
    // A chunk of 18 bytes is read as 18, and the rest of the array stays zero.
    if (size < kPlainBytes || !readExactly(f.data(), std::min(size, kExtensibleBytes))) {
        throw notPcmWave("its format chunk is cut short");
    }
    // Skips what lies beyond the 40 bytes read, plus padding: a size of 41 leaves 1 + 1 = 2 bytes.
    skip(std::uint64_t{size} - std::min(size, kExtensibleBytes) + (size & 1u));

    std::uint16_t tag = le16(&f[0]);
    if (tag == kFormatExtensible) {
        if (size < kExtensibleBytes) {
            throw notPcmWave("its extensible format chunk is cut short");
        }
        // The sub-format's first two bytes carry the real tag, which then passes the same test as
        // a plain one.
        tag = le16(&f[24]);
        if (!std::equal(kPcmSubFormatTail.begin(), kPcmSubFormatTail.end(), &f[26])) {
            throw notPcmWave("its sound is coded in an unknown extensible format");
        }
    }
    if (tag != kFormatPcm) {
        throw notPcmWave(
            join({"its sound is coded as format ", std::to_string(tag), ", not as plain PCM (1)"}));
    }
    // The byte rate and block alignment in bytes 8 to 13 are not used; the frame size comes from
    // the checked channels and bits.
    const int channels = le16(&f[2]);
    const std::uint32_t rate = le32(&f[4]);
    const int bits = le16(&f[14]);
    if (bits != 8 && bits != 16) {
        throw MediaError(join({"'", file_.native(), "' has ", std::to_string(bits),
                               "-bit samples; only 8-bit and 16-bit PCM can be read"}));
    }
    if (channels != 1 && channels != 2) {
        throw MediaError(join({"'", file_.native(), "' has ", std::to_string(channels),
                               " channels; only mono and stereo can be read"}));
    }
    if (rate == 0 || rate > static_cast<std::uint32_t>(kMaxSampleRate)) {
        throw MediaError(join({"'", file_.native(), "' has an impossible sample rate of ",
                               std::to_string(rate), " Hz"}));
    }
    // Set only once every field has passed; the rate limit also makes the cast to int fit.
    format_ = PcmFormat{static_cast<int>(rate), channels, bits};
}

// Returns the error instead of throwing it, so each call site shows its own throw.
MediaError WavReader::notPcmWave(const std::string& why) const {
    return MediaError(join({"'", file_.native(), "' is not a PCM WAVE file: ", why}));
}

}  // namespace platform::media
