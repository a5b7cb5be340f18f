/*
 * Plays one song at a time by moving sound from a decoder plug-in to an output plug-in. Starting,
 * resuming or seeking fills the output with a first batch of buffers; after that the output calls
 * the refill function, and each call reads one block and writes it on. One mutex guards the
 * decoder, the output and the positions, and it is released while the output is stopped and closed
 * and while the end of the song is reported. Code that runs after such a release has to look at
 * the decoder and output again.
 */
#include "common/playback/PreviewPlayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "common/decoding/DecoderSession.h"
#include "platform/text/AsciiText.h"

namespace sonoxa {

namespace {

// The most blocks written in one go when the output opens, so it has sound in hand before its
// first refill call.
constexpr int kQueuedBuffers = 10;

// The refill carries no context, so it reaches the one player through this.
std::atomic<PreviewPlayer*> refillTarget{nullptr};

// Does nothing while no player is registered, so a call before construction or after destruction
// has no effect.
void refill() {
    if (PreviewPlayer* player = refillTarget.load()) {
        player->Pump();
    }
}

}  // namespace

// The dot must come after the last slash: "/music/live.2/song" gives an empty extension, not
// "2/song". Case is folded because the callers compare with lower-case names.
std::string songExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return platform::foldedAsciiCase(path.substr(dot + 1));
}

bool neverPreviewed(const std::string& extension) {
    return extension == "wma" || extension == "wmv" || extension == "asf" || extension == "avi";
}

PreviewPlayer::PreviewPlayer(DecoderLookup decoders, std::function<void()> songEnded, Use use)
    : decoders_(std::move(decoders)), songEnded_(std::move(songEnded)), use_(use) {
    // The exchange succeeds just when no player is registered. A second player throws here, and as
    // its destructor then never runs, the first one stays registered.
    PreviewPlayer* none = nullptr;
    if (!refillTarget.compare_exchange_strong(none, this)) {
        throw std::logic_error("a program has one preview player");
    }
}

PreviewPlayer::~PreviewPlayer() {
    // The output is closed before the refill target is cleared, so the player stays reachable for
    // as long as the output may ask for sound.
    UnloadOutputLibrary();
    refillTarget.store(nullptr);
}

bool PreviewPlayer::LoadOutputLibrary(const std::filesystem::path& library) {
    if (library.empty()) {
        return false;
    }
    platform::DynamicLibrary loaded(library);
    const auto entry = loaded.symbol<GetRudaZevizFunction>("GetRudaZeviz");
    const std::lock_guard lock(mutex_);
    if (!useOutputLocked(entry != nullptr ? entry() : nullptr)) {
        return false;
    }
    // The library is kept only once its descriptor was accepted; on the paths above, the local
    // object goes out of scope instead.
    outputLibrary_.emplace(std::move(loaded));
    return true;
}

bool PreviewPlayer::useOutput(const AudioPluginDesc& output) {
    const std::lock_guard lock(mutex_);
    return useOutputLocked(&output);
}

bool PreviewPlayer::useOutputLocked(const AudioPluginDesc* descriptor) {
    // Start is not in this list because openOutputLocked() checks for it before calling it. The
    // other functions are called without a check.
    if (descriptor == nullptr || descriptor->Open == nullptr || descriptor->Write == nullptr ||
        descriptor->Stop == nullptr || descriptor->Close == nullptr ||
        descriptor->SetParam == nullptr || descriptor->GetInfo == nullptr) {
        return false;
    }
    outputDescriptor_ = descriptor;
    // Volume and mute may have been set before there was an output, so the stored values are
    // handed over now.
    applyVolumeLocked();
    return true;
}

void PreviewPlayer::UnloadOutputLibrary() {
    // StopSong() takes the mutex itself, so it must run before the lock below. The song also has
    // to end before the library that holds the output's code goes away.
    StopSong();
    const std::lock_guard lock(mutex_);
    outputDescriptor_ = nullptr;
    outputLibrary_.reset();
}

bool PreviewPlayer::PlaySong(const std::string& path) {
    std::error_code unreadable;
    // A missing file is refused before StopSong(), so the current song plays on. The later
    // refusals come after it and leave nothing playing.
    if (path.empty() || !std::filesystem::exists(path, unreadable)) {
        return false;
    }
    StopSong();
    const std::string extension = songExtension(path);
    if (use_ == Use::Preview && neverPreviewed(extension)) {
        return false;
    }
    const AudioPluginDesc* decoder = extension.empty() ? nullptr : decoders_(extension);
    std::unique_lock lock(mutex_);
    if (decoder == nullptr || outputDescriptor_ == nullptr) {
        return false;
    }
    // For these two extensions the decoder gets the output descriptor as well, and TogglePause()
    // withdraws it and hands it back.
    realMedia_ = extension == "ra" || extension == "rm";
    auto session =
        std::make_unique<DecoderSession>(*decoder, path, realMedia_ ? outputDescriptor_ : nullptr);
    if (!session->isOpen()) {
        return false;
    }
    decoder_ = std::move(session);
    for (int index = 0; index < 3; ++index) {
        format_[static_cast<std::size_t>(index)] = decoder_->info(index);
    }
    // A negative answer counts as length 0, which makes the seeks return false and GetPercent()
    // return 0.
    length_ = std::max(decoder_->seek(0, 2), 0);
    // A tenth of the song, but at least 1 so that short songs still move: length 180000 gives
    // 18000, length 7 gives 1.
    step_ = std::max<std::int64_t>(length_ / 10, 1);
    seekLocked(0);
    if (!openOutputLocked(lock)) {
        return false;
    }
    decoder_->start();
    playing_ = true;
    pumpTimes(lock, kQueuedBuffers);
    return true;
}

void PreviewPlayer::StopSong() {
    std::unique_lock lock(mutex_);
    closeOutput(lock);
    decoder_.reset();
    playing_ = false;
    length_ = 0;
    step_ = 1;
    position_ = 0;
    drained_ = false;
    endTold_ = false;
}

bool PreviewPlayer::TogglePause() {
    std::unique_lock lock(mutex_);
    // A song marked as playing needs an open output to be paused; a paused one has none, as
    // pausing closes it.
    if (!decoder_ || outputDescriptor_ == nullptr || (playing_ && output_ == nullptr)) {
        return false;
    }
    playing_ = !playing_;
    if (!playing_) {
        // What the output holds has not been heard: the resume begins with it.
        const std::int64_t heard = heardPositionLocked();
        if (realMedia_) {
            decoder_->setParam(13, 0);
        }
        closeOutput(lock);
        // closeOutput() let go of the mutex, so another thread may have stopped the song in the
        // meantime.
        if (decoder_) {
            seekLocked(heard);
        }
        return true;
    }
    if (realMedia_) {
        decoder_->setParam(13, reinterpret_cast<std::intptr_t>(outputDescriptor_));
    }
    if (!openOutputLocked(lock)) {
        return false;
    }
    pumpTimes(lock, kQueuedBuffers);
    return true;
}

bool PreviewPlayer::SeekBack() {
    return seekBy(-1);
}

bool PreviewPlayer::SeekForward() {
    return seekBy(1);
}

bool PreviewPlayer::seekBy(int steps) {
    std::unique_lock lock(mutex_);
    if (!decoder_ || length_ == 0) {
        return false;
    }
    // Steps count from what is heard, not from what was decoded: with a step of 18000, forward
    // from 25000 aims at 43000. jumpLocked() clamps targets outside the song.
    return jumpLocked(lock, heardPositionLocked() + steps * step_);
}

bool PreviewPlayer::SeekPercent(double percent) {
    std::unique_lock lock(mutex_);
    // std::clamp would pass a NaN through, and converting that to an integer is undefined.
    if (!decoder_ || length_ == 0 || std::isnan(percent)) {
        return false;
    }
    const double clamped = std::clamp(percent, 0.0, 100.0);
    return jumpLocked(lock,
                      static_cast<std::int64_t>(clamped * static_cast<double>(length_) * 0.01));
}

bool PreviewPlayer::jumpLocked(std::unique_lock<std::mutex>& lock, std::int64_t target) {
    // What the output holds is dropped, so the new place is what is heard next.
    const bool wasPlaying = playing_ && output_ != nullptr;
    closeOutput(lock);
    if (!decoder_) {
        return false;
    }
    seekLocked(std::clamp<std::int64_t>(target, 0, length_));
    if (wasPlaying) {
        if (!openOutputLocked(lock)) {
            return false;
        }
        pumpTimes(lock, kQueuedBuffers);
    }
    return true;
}

std::int64_t PreviewPlayer::heardPositionLocked() const {
    if (output_ == nullptr) {
        return position_;
    }
    // The output reports bytes, while positions are in the decoder's units, so the ratio since the
    // last seek converts them. Position 5000, anchor 1000 and 400000 bytes written give 0.01 units
    // a byte; 50000 unheard bytes then put the listener at 4500.
    const std::int64_t unheard = output_->GetInfo(0);
    const double unitsPerByte = soundSinceAnchor_ > 0
                                    ? static_cast<double>(position_ - anchorPosition_) /
                                          static_cast<double>(soundSinceAnchor_)
                                    : 0.0;
    const auto back =
        static_cast<std::int64_t>(std::llround(static_cast<double>(unheard) * unitsPerByte));
    // The output holds nothing from before the last start or seek.
    return std::max(position_ - back, anchorPosition_);
}

double PreviewPlayer::GetPercent() const {
    const std::lock_guard lock(mutex_);
    if (!decoder_ || length_ == 0) {
        return 0.0;
    }
    return static_cast<double>(heardPositionLocked()) * 100.0 / static_cast<double>(length_);
}

bool PreviewPlayer::playing() const {
    const std::lock_guard lock(mutex_);
    return playing_;
}

void PreviewPlayer::Pump() {
    std::unique_lock lock(mutex_);
    pumpLocked(lock);
}

void PreviewPlayer::pumpTimes(std::unique_lock<std::mutex>& lock, int times) {
    // The conditions are tested on every round because pumpLocked() may release the mutex to
    // report the end, and the song can be stopped meanwhile.
    for (int i = 0; i < times && decoder_ && output_ != nullptr && !drained_; ++i) {
        pumpLocked(lock);
    }
}

void PreviewPlayer::pumpLocked(std::unique_lock<std::mutex>& lock) {
    if (!decoder_ || output_ == nullptr) {
        return;
    }
    if (!drained_) {
        const std::int32_t n = decoder_->read(transfer_.data(), kTransferBytes);
        if (n > 0) {
            const std::int32_t size = std::min(n, kTransferBytes);
            position_ = decoder_->seek(0, 1);
            soundSinceAnchor_ += size;
            output_->Write(transfer_.data(), size);
            return;
        }
        // A read of zero or less ends the song, errors included. The position is set to the full
        // length so that the percentage reaches 100 once the output has run empty.
        drained_ = true;
        position_ = length_;
    }
    // The song is over once the output has played what it holds; it asks again then.
    if (!endTold_ && output_->GetInfo(0) == 0) {
        // Set before the mutex is released, so a refill arriving during the callback does not
        // report the end twice. The callback runs unlocked and can therefore call methods such as
        // PlaySong() without a deadlock.
        endTold_ = true;
        lock.unlock();
        songEnded_();
        lock.lock();
    }
}

void PreviewPlayer::seekLocked(std::int64_t target) {
    decoder_->seek(static_cast<std::int32_t>(target), 0);
    // The decoder may land elsewhere than asked, so its own answer becomes the position and the
    // anchor for heardPositionLocked().
    position_ = decoder_->seek(0, 1);
    anchorPosition_ = position_;
    soundSinceAnchor_ = 0;
    drained_ = false;
    endTold_ = false;
}

bool PreviewPlayer::openOutputLocked(std::unique_lock<std::mutex>&) {
    // The three format values go in as parameters 4, 5 and 6 before Open. output_ is set only when
    // Open succeeds, so a failed open leaves pumping switched off.
    const AudioPluginDesc& output = *outputDescriptor_;
    for (int index = 0; index < 3; ++index) {
        output.SetParam(4 + index, format_[static_cast<std::size_t>(index)]);
    }
    // The refill crosses as a data pointer, as Open's one argument is typed for decoders too.
    const auto refillPointer =
        reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(&refill));
    if (output.Open(refillPointer) == 0) {
        return false;
    }
    output_ = &output;
    if (output.Start != nullptr) {
        output.Start();
    }
    return true;
}

void PreviewPlayer::closeOutput(std::unique_lock<std::mutex>& lock) {
    // output_ is cleared first, then the mutex is released for Stop and Close. A refill waiting on
    // the mutex can get in, finds no output and returns, so Stop may wait for it without a
    // deadlock.
    const AudioPluginDesc* output = std::exchange(output_, nullptr);
    if (output == nullptr) {
        return;
    }
    lock.unlock();
    output->Stop();
    output->Close();
    lock.lock();
}

void PreviewPlayer::setOutputVolume(std::uint16_t left, std::uint16_t right) {
    const std::lock_guard lock(mutex_);
    // Left is in the low 16 bits and right in the high 16: left 0x8000 with right 0x4000 gives
    // 0x40008000.
    volume_ = left | static_cast<std::uint32_t>(right) << 16;
    applyVolumeLocked();
}

void PreviewPlayer::setOutputMuted(bool muted) {
    const std::lock_guard lock(mutex_);
    muted_ = muted;
    applyVolumeLocked();
}

void PreviewPlayer::applyVolumeLocked() {
    if (outputDescriptor_ != nullptr) {
        outputDescriptor_->SetParam(7, static_cast<std::intptr_t>(volume_));
        outputDescriptor_->SetParam(8, muted_ ? 1 : 0);
    }
}

namespace {

std::unique_ptr<PreviewPlayer>& thePlayer() {
    static std::unique_ptr<PreviewPlayer> player;
    return player;
}

}  // namespace

PreviewPlayer& GetPreviewPlayer(DecoderLookup decoders, std::function<void()> songEnded,
                                PreviewPlayer::Use use) {
    auto& player = thePlayer();
    // The arguments count only when the player is created; later calls return the existing one and
    // ignore them.
    if (!player) {
        player = std::make_unique<PreviewPlayer>(std::move(decoders), std::move(songEnded), use);
    }
    return *player;
}

void DestroyPreviewPlayer() {
    // References from GetPreviewPlayer() dangle after this, and the next call there builds a new
    // player.
    thePlayer().reset();
}

}  // namespace sonoxa
