#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/MixerDevice.h"

using snd_mixer_t = struct _snd_mixer;

namespace platform::audio {

class AlsaMixerElement;

// ALSA's simple mixer of one control device. Thin on purpose: no card in CI, so every rule
// lives in its users, which are tested over a fake.
class AlsaMixerDevice final : public MixerDevice {
  public:
    // Takes the loaded mixer over.
    explicit AlsaMixerDevice(snd_mixer_t* mixer);
    ~AlsaMixerDevice() override;
    AlsaMixerDevice(const AlsaMixerDevice&) = delete;
    AlsaMixerDevice& operator=(const AlsaMixerDevice&) = delete;

    MixerElement* findElement(std::string_view name) override;
    MixerElement* firstWithPlaybackVolume() override;
    void handleEvents() override;

  private:
    snd_mixer_t* mixer_;
    // Every element as loaded, in the mixer's order.
    std::vector<std::unique_ptr<AlsaMixerElement>> elements_;
};

// The control devices ALSA knows and the sound cards it lists; none when QAJ_AUDIO=null.
class AlsaMixerOpener final : public MixerOpener {
  public:
    std::unique_ptr<MixerDevice> open(const std::string& device) override;
    std::vector<int> cardNumbers() override;
};

}  // namespace platform::audio
