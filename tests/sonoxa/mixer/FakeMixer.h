#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/MixerDevice.h"

namespace sonoxatest {

// One element of a fake sound card: a test sets it up and reads back what was written.
class FakeMixerElement final : public platform::audio::MixerElement {
  public:
    explicit FakeMixerElement(std::string elementName) : name(std::move(elementName)) {}

    bool hasPlaybackVolume() const override { return volumeRange.has_value(); }
    platform::audio::MixerVolumeRange playbackVolumeRange() const override {
        return volumeRange.value();
    }
    int playbackChannels() const override { return channels; }
    long playbackVolume(platform::audio::MixerChannel channel) const override {
        return levels.at(static_cast<std::size_t>(channel));
    }
    void setPlaybackVolume(platform::audio::MixerChannel channel, long value) override {
        levels.at(static_cast<std::size_t>(channel)) = value;
    }
    bool hasPlaybackSwitch() const override { return playbackOn.has_value(); }
    bool playbackSwitch() const override { return playbackOn.value(); }
    void setPlaybackSwitch(bool on) override { playbackOn = on; }
    bool hasCaptureSwitch() const override { return captureOn.has_value(); }
    bool captureSwitch() const override { return captureOn.value(); }
    void setCaptureSwitch(bool on) override { captureOn = on; }

    std::string name;
    std::optional<platform::audio::MixerVolumeRange> volumeRange;  // none: no playback volume
    int channels = 2;
    std::array<long, 2> levels{};  // front left, front right
    // Writing a switch the element lacks gives it one, which the tests then see.
    std::optional<bool> playbackOn;  // none: no playback switch
    std::optional<bool> captureOn;   // none: no capture switch
};

// A sound card's mixer. Another program's changes wait until the mixer handles its events,
// as the values ALSA's simple mixer keeps do.
class FakeMixerCard {
  public:
    FakeMixerElement& addElement(const std::string& name);
    FakeMixerElement* find(std::string_view name);
    FakeMixerElement* firstWithPlaybackVolume();
    void changeByOtherProgram(std::function<void()> change);
    void handlePendingChanges();

    bool open = false;

  private:
    std::vector<std::unique_ptr<FakeMixerElement>> elements_;
    std::vector<std::function<void()>> pending_;
};

// Control devices by name: one without a card does not open.
class FakeMixerOpener final : public platform::audio::MixerOpener {
  public:
    FakeMixerCard& addCard(const std::string& device);
    std::unique_ptr<platform::audio::MixerDevice> open(const std::string& device) override;
    std::vector<int> cardNumbers() override { return listedCards; }

    std::vector<int> listedCards;
    std::vector<std::string> attempts;  // every device asked for, in order

  private:
    std::map<std::string, FakeMixerCard> cards_;
};

}  // namespace sonoxatest
