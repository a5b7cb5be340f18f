#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "common/abi/AudioPluginDesc.h"
#include "platform/DynamicLibrary.h"
#include "sonoxa/playback/OutputVolume.h"

namespace sonoxa {

class DecoderSession;

// The decoder that reads an extension (lower case, without the dot); null for none.
using DecoderLookup = std::function<const AudioPluginDesc*(const std::string& extension)>;

// Plays one song at a time through the decoder plug-in of its extension into the output
// library, which asks for more through the refill (Pump) on a thread of its own.
//
// Threads: the GUI thread calls every operation; the output's thread calls Pump. mutex_
// guards all state and every Read and Write, so a seek never meets a refill; it is never held
// while the output's Stop joins that thread.
class PreviewPlayer : public OutputVolume {
  public:
    static constexpr std::int32_t kTransferBytes = 32768;

    enum class Use {
        Preview,  // the converter's preview, which never plays wma, wmv, asf or avi
        Album,    // the album player, which plays whatever a decoder reads
    };

    // songEnded: told once a song has been heard to its end; on the output's thread, or
    // during PlaySong or a seek when nothing is left to hear.
    PreviewPlayer(DecoderLookup decoders, std::function<void()> songEnded, Use use = Use::Preview);
    ~PreviewPlayer() override;
    PreviewPlayer(const PreviewPlayer&) = delete;
    PreviewPlayer& operator=(const PreviewPlayer&) = delete;

    // The output library; false when it cannot be loaded or hands out no usable descriptor.
    bool LoadOutputLibrary(const std::filesystem::path& library);
    // An output built into the program instead.
    bool useOutput(const AudioPluginDesc& output);
    void UnloadOutputLibrary();

    bool PlaySong(const std::string& path);
    void StopSong();
    bool TogglePause();
    bool SeekBack();
    bool SeekForward();
    bool SeekPercent(double percent);
    // Where the sound heard last lies; 0 when nothing is loaded or the song has no length.
    double GetPercent() const;
    bool playing() const;

    // One buffer from the decoder to the output; the refill.
    void Pump();

    void setOutputVolume(std::uint16_t left, std::uint16_t right) override;
    void setOutputMuted(bool muted) override;

  private:
    bool openOutputLocked(std::unique_lock<std::mutex>& lock);
    // Stops and closes the output without holding the lock; the refill may be waiting for it.
    void closeOutput(std::unique_lock<std::mutex>& lock);
    void pumpTimes(std::unique_lock<std::mutex>& lock, int times);
    void pumpLocked(std::unique_lock<std::mutex>& lock);
    void seekLocked(std::int64_t target);
    // A tenth of the song per step from what was heard, back (negative) or forward.
    bool seekBy(int steps);
    // Seeks to `target` (clamped to the song) and plays on from there if the song played.
    bool jumpLocked(std::unique_lock<std::mutex>& lock, std::int64_t target);
    // The decoder's position less what the output holds unheard, in position units.
    std::int64_t heardPositionLocked() const;
    void applyVolumeLocked();
    bool useOutputLocked(const AudioPluginDesc* descriptor);

    const DecoderLookup decoders_;
    const std::function<void()> songEnded_;
    const Use use_;

    mutable std::mutex mutex_;
    std::optional<platform::DynamicLibrary> outputLibrary_;
    const AudioPluginDesc* outputDescriptor_ = nullptr;
    // Set while the output is open.
    const AudioPluginDesc* output_ = nullptr;
    std::unique_ptr<DecoderSession> decoder_;
    std::array<std::int32_t, 3> format_{};
    bool playing_ = false;
    bool realMedia_ = false;
    std::int64_t length_ = 0;
    std::int64_t step_ = 1;
    std::int64_t position_ = 0;
    // Where the last start or seek left the decoder and the sound read since, which give the
    // position units a byte of sound stands for.
    std::int64_t anchorPosition_ = 0;
    std::int64_t soundSinceAnchor_ = 0;
    // The decoder has given all; the end is told once the output has played it all.
    bool drained_ = false;
    bool endTold_ = false;
    std::uint32_t volume_ = 0xffffffffU;
    bool muted_ = false;
    std::array<std::uint8_t, kTransferBytes> transfer_{};
};

// A song's extension as the decoders are looked up by: lower case, without the dot; empty
// when the name has none.
std::string songExtension(const std::string& path);
// The extensions the preview never plays, whatever decoder reads them.
bool neverPreviewed(const std::string& extension);

// The one player of the program, which the output's refill reaches.
PreviewPlayer& GetPreviewPlayer(DecoderLookup decoders, std::function<void()> songEnded,
                                PreviewPlayer::Use use = PreviewPlayer::Use::Preview);
void DestroyPreviewPlayer();

}  // namespace sonoxa
