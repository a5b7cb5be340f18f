#include "qajtools/core/ClipMerger.h"

#include <array>
#include <cassert>
#include <cstring>

#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/FrameFile.h"

namespace qaj {

namespace {

// Reads the next audio part. The bytes past the end of the MP3 in a short last part are
// silence (zeros), never a repeat of the previous part.
bool readAudioPart(std::FILE* mp3, std::array<std::uint8_t, clip::kAudioBytes>& part) {
    const std::size_t n = std::fread(part.data(), 1, part.size(), mp3);
    if (n == 0) {
        return false;
    }
    std::memset(part.data() + n, 0, part.size() - n);
    return true;
}

// Skips records until one tagged `second` or later has been read. Tags that jump over a
// second (a stall while capturing) must not end the clip early.
bool skipRecordsUntil(FrameRecordReader& reader, std::span<std::uint8_t> record, long second) {
    while (reader.tag() < second) {
        if (!reader.next(record)) {
            return false;
        }
    }
    return true;
}

}  // namespace

ClipMerger::ClipMerger(std::span<std::uint8_t> recordBuffer) : record_(recordBuffer) {
    assert(record_.size() >= clip::kRecordBytes);
}

MergeOutcome ClipMerger::merge(std::FILE* mp3, std::FILE* frames, std::FILE* output,
                               int firstSecond, const std::function<void()>& onWaiting,
                               const std::function<void()>& onUnit) {
    MergeOutcome outcome;
    FrameRecordReader reader(frames, clip::kRecordBytes);
    if (!reader.next(record_)) {
        outcome.status = std::ferror(frames) ? MergeOutcome::Status::FramesReadFailed
                                             : MergeOutcome::Status::NoRecords;
        return outcome;
    }
    long t = static_cast<long>(firstSecond) * clip::kMp3BytesPerSecond;
    const bool positioned = std::fseek(mp3, t, SEEK_SET) == 0;
    onWaiting();

    std::array<std::uint8_t, clip::kAudioBytes> audio{};
    const auto picture = record_.first(clip::kPictureBytes);
    bool ok = true;
    auto write = [&](std::span<const std::uint8_t> bytes) {
        ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), output) == bytes.size();
    };

    if (positioned && skipRecordsUntil(reader, record_, firstSecond)) {
        while (ok && readAudioPart(mp3, audio)) {
            write(audio);
            t += static_cast<long>(clip::kAudioBytes);
            if (!reader.next(record_)) {
                outcome.trailingAudio = true;
                break;
            }
            write(picture);
            ++outcome.units;
            const long f = reader.tag();
            const long s = t / clip::kMp3BytesPerSecond;
            if (s < f) {
                if (!readAudioPart(mp3, audio)) {
                    break;
                }
                write(audio);
                write(picture);
                t += static_cast<long>(clip::kAudioBytes);
                ++outcome.units;
            } else if (s > f && !skipRecordsUntil(reader, record_, s)) {
                break;
            }
            onUnit();
        }
    }
    // A read error is not the end of the input: the capture must not be taken as merged.
    if (!positioned || std::ferror(mp3)) {
        outcome.status = MergeOutcome::Status::Mp3ReadFailed;
    } else if (std::ferror(frames)) {
        outcome.status = MergeOutcome::Status::FramesReadFailed;
    } else if (!ok || std::fflush(output) != 0) {
        outcome.status = MergeOutcome::Status::WriteFailed;
    }
    return outcome;
}

}  // namespace qaj
