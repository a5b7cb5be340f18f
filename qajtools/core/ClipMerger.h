#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>

namespace qaj {

struct MergeOutcome {
    enum class Status { Completed, NoRecords, WriteFailed, Mp3ReadFailed, FramesReadFailed };
    Status status = Status::Completed;
    std::uint64_t units = 0;     // whole units written
    bool trailingAudio = false;  // the frame file ran out first: one audio part ends the clip
};

// Interleaves the MP3 and the captured pictures into clip units, keeping them in step by the
// records' second tags and the MP3's 6000 bytes a second. Streams through fixed buffers.
class ClipMerger {
  public:
    // `recordBuffer` holds one frame record (12290 bytes) and is reused for every unit.
    explicit ClipMerger(std::span<std::uint8_t> recordBuffer);

    // `firstSecond` is the capture's start second plus one: the clip begins there. `frames` is
    // at the start of the frame file, `output` empty. `onUnit` runs after each unit written.
    MergeOutcome merge(std::FILE* mp3, std::FILE* frames, std::FILE* output, int firstSecond,
                       const std::function<void()>& onWaiting, const std::function<void()>& onUnit);

  private:
    std::span<std::uint8_t> record_;
};

}  // namespace qaj
