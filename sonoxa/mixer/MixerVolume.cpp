/*
 * Drives the master volume and mute through a mixer, or through the software volume when no usable
 * mixer was found. mixer_ decides between the two: once OpenMixer() is done it is either null or
 * comes with a non-null master_, so the other methods use master_ unchecked. OpenMixer() saves
 * each switch before changing it; CloseMixer() writes the saved states back and releases the
 * device last. In the pairs of volumes, first is the right channel and second the left.
 */
#include "sonoxa/mixer/MixerVolume.h"

#include <algorithm>
#include <string>

#include "sonoxa/mixer/MixerScale.h"

namespace sonoxa {

using platform::audio::kFrontLeft;
using platform::audio::kFrontRight;
using platform::audio::MixerChannel;
using platform::audio::MixerElement;

namespace {

constexpr const char* kDefaultDevice = "default";
constexpr const char* kMasterName = "Master";
constexpr const char* kWaveSourceName = "PCM";
constexpr const char* kMicrophoneName = "Mic";

}  // namespace

MixerVolume::MixerVolume(platform::audio::MixerOpener& opener) : opener_(opener) {}

MixerVolume::~MixerVolume() {
    CloseMixer();
}

void MixerVolume::OpenMixer(OutputVolume* softwareVolume) {
    // At most one mixer is open, and what start-up saved is put back before saving again.
    CloseMixer();
    softwareVolume_ = softwareVolume;
    if (!openDevice()) {
        return;
    }
    master_ = mixer_->findElement(kMasterName);
    // An element named Master but without a playback volume cannot serve the slider, so the first
    // element that has one takes its place.
    if (master_ == nullptr || !master_->hasPlaybackVolume()) {
        master_ = mixer_->firstWithPlaybackVolume();
    }
    if (master_ == nullptr) {
        // Dropping the mixer sends later calls to the software volume instead of to a null
        // master_.
        mixer_.reset();
        return;
    }
    if (master_->hasPlaybackSwitch()) {
        // The switch is on when sound passes, so mute is its opposite. It is read before
        // un-muting, or exit would put back the un-muted state.
        savedMasterMute_ = !master_->playbackSwitch();
        setMasterMuted(false);
    }
    selectSources();
    findMicrophone();
}

bool MixerVolume::openDevice() {
    waveDevice_ = 0;
    mixer_ = opener_.open(kDefaultDevice);
    if (mixer_ != nullptr) {
        return true;
    }
    // The cards are tried only after the default device fails, in the order given, and the first
    // that opens is kept: card 1 is opened as hw:1.
    for (const int card : opener_.cardNumbers()) {
        mixer_ = opener_.open("hw:" + std::to_string(card));
        if (mixer_ != nullptr) {
            waveDevice_ = static_cast<unsigned>(card);
            return true;
        }
    }
    return false;
}

void MixerVolume::selectSources() {
    for (const char* name : {kWaveSourceName, kMicrophoneName}) {
        MixerElement* source = mixer_->findElement(name);
        if (source != nullptr && source->hasCaptureSwitch()) {
            savedSelection_.push_back({source, source->captureSwitch()});
            source->setCaptureSwitch(true);
        }
    }
}

// Start-up leaves the microphone's mute as it is; exit puts back the value read here.
void MixerVolume::findMicrophone() {
    MixerElement* microphone = mixer_->findElement(kMicrophoneName);
    if (microphone != nullptr && microphone->hasPlaybackSwitch() &&
        microphone->hasPlaybackVolume()) {
        savedMicMute_ = !microphone->playbackSwitch();
        microphone_ = microphone;
    }
}

MasterVolumeReading MixerVolume::GetMasterVolume() {
    if (mixer_ == nullptr) {
        return {softwareFirst_, softwareSecond_, false};
    }
    mixer_->handleEvents();
    const auto range = master_->playbackVolumeRange();
    const std::uint16_t left = scaledVolume(master_->playbackVolume(kFrontLeft), range);
    const std::uint16_t right = master_->playbackChannels() == 1
                                    ? left
                                    : scaledVolume(master_->playbackVolume(kFrontRight), range);
    return {right, left, true};
}

bool MixerVolume::SetMasterVolume(std::uint16_t first, std::uint16_t second) {
    if (mixer_ == nullptr) {
        // Kept even without a software volume, so GetMasterVolume() returns what was set last.
        softwareFirst_ = first;
        softwareSecond_ = second;
        if (softwareVolume_ != nullptr) {
            softwareVolume_->setOutputVolume(second, first);
        }
        return false;
    }
    // Each step is taken from where the control stands now, whoever moved it last.
    mixer_->handleEvents();
    if (master_->playbackChannels() == 1) {
        // A single channel follows the louder side: 20000 and 50000 set it from 50000.
        writeMasterChannel(kFrontLeft, std::max(first, second));
    } else {
        writeMasterChannel(kFrontLeft, second);
        writeMasterChannel(kFrontRight, first);
    }
    return true;
}

void MixerVolume::writeMasterChannel(MixerChannel channel, std::uint16_t volume) {
    const long current = master_->playbackVolume(channel);
    const long raw = rawVolumeToWrite(volume, current, master_->playbackVolumeRange());
    // rawVolumeToWrite() returns current when the control already reads as the volume asked for;
    // nothing is written then.
    if (raw != current) {
        master_->setPlaybackVolume(channel, raw);
    }
}

void MixerVolume::MuteMaster() {
    setMasterMuted(true);
}

void MixerVolume::UnmuteMaster() {
    setMasterMuted(false);
}

void MixerVolume::setMasterMuted(bool muted) {
    if (mixer_ == nullptr) {
        if (softwareVolume_ != nullptr) {
            softwareVolume_->setOutputMuted(muted);
        }
    } else if (master_->hasPlaybackSwitch()) {
        master_->setPlaybackSwitch(!muted);
    }
}

void MixerVolume::writeMicMute(bool muted) {
    // lastMicMute_ is empty until the first write, and an empty optional differs from both true
    // and false, so that write goes through.
    if (microphone_ != nullptr && lastMicMute_ != muted) {
        lastMicMute_ = muted;
        microphone_->setPlaybackSwitch(!muted);
    }
}

void MixerVolume::CloseMixer() {
    if (mixer_ == nullptr) {
        return;
    }
    // Has to run while mixer_ is still set, or setMasterMuted() would act on the software volume
    // instead.
    setMasterMuted(savedMasterMute_);
    writeMicMute(savedMicMute_);
    for (const SavedSwitch& saved : savedSelection_) {
        saved.element->setCaptureSwitch(saved.on);
    }
    savedSelection_.clear();
    master_ = nullptr;
    microphone_ = nullptr;
    lastMicMute_.reset();
    mixer_.reset();
}

}  // namespace sonoxa
