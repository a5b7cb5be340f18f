#pragma once

#include <cstdint>
#include <filesystem>

#include "common/abi/AudioPluginDesc.h"

namespace sonoxa {

// The one way to open a song through a decoder descriptor. A descriptor serves every user of
// its extension (song list, Confirm information dialog, preview player) but holds one open
// stream: a second session on it is refused while the first lives, from any thread.
class DecoderSession {
  public:
    enum class State { Open, Busy, Failed };

    // output: the preview's output descriptor, which the ra and rm decoders want (SetParam 13)
    // before they open.
    DecoderSession(const AudioPluginDesc& decoder, const std::filesystem::path& file,
                   const AudioPluginDesc* output = nullptr);
    ~DecoderSession();
    DecoderSession(const DecoderSession&) = delete;
    DecoderSession& operator=(const DecoderSession&) = delete;

    State state() const { return state_; }
    bool isOpen() const { return state_ == State::Open; }

    // Valid only while open.
    std::int32_t read(void* buffer, std::int32_t size) const;
    std::int32_t seek(std::int32_t offset, std::int32_t origin) const;
    std::int32_t info(std::int32_t index) const;
    void start() const;
    void stop() const;
    void setParam(std::int32_t id, std::intptr_t value) const;

  private:
    const AudioPluginDesc& decoder_;
    State state_ = State::Failed;
};

}  // namespace sonoxa
