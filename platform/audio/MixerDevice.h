#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio {

enum MixerChannel : int { kFrontLeft = 0, kFrontRight = 1 };

// The raw values a playback volume takes, both ends included.
struct MixerVolumeRange {
    long min = 0;
    long max = 0;
};

// One element of a simple mixer ("Master", "PCM", "Mic" ...), owned by its MixerDevice.
// A switch that is on lets the sound through (playback) or selects the source (capture).
class MixerElement {
  public:
    virtual ~MixerElement() = default;
    virtual bool hasPlaybackVolume() const = 0;
    virtual MixerVolumeRange playbackVolumeRange() const = 0;
    // 1 for a mono element, else 2: only the front pair is used.
    virtual int playbackChannels() const = 0;
    virtual long playbackVolume(MixerChannel channel) const = 0;
    virtual void setPlaybackVolume(MixerChannel channel, long value) = 0;
    virtual bool hasPlaybackSwitch() const = 0;
    virtual bool playbackSwitch() const = 0;
    virtual void setPlaybackSwitch(bool on) = 0;
    virtual bool hasCaptureSwitch() const = 0;
    virtual bool captureSwitch() const = 0;
    virtual void setCaptureSwitch(bool on) = 0;
};

// One opened simple mixer; closed when destroyed. Values it reports are those of its last
// handleEvents, so other programs' changes are seen only after it.
class MixerDevice {
  public:
    virtual ~MixerDevice() = default;
    // nullptr when there is none.
    virtual MixerElement* findElement(std::string_view name) = 0;
    virtual MixerElement* firstWithPlaybackVolume() = 0;
    // Takes in the changes that are pending; never waits for one.
    virtual void handleEvents() = 0;
};

// Where mixers come from: ALSA's control devices, or a fake card in tests.
class MixerOpener {
  public:
    virtual ~MixerOpener() = default;
    // A control device by name ("default", "hw:1"); nullptr when it cannot be opened.
    virtual std::unique_ptr<MixerDevice> open(const std::string& device) = 0;
    // The sound cards' numbers, ascending.
    virtual std::vector<int> cardNumbers() = 0;
};

}  // namespace platform::audio
