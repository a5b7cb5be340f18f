#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/playback/OutputVolume.h"
#include "platform/audio/MixerDevice.h"

namespace sonoxa {

// The master volume as GetMasterVolume reports it, on the 0 ... 65535 scale.
struct MasterVolumeReading {
    std::uint16_t first = 0;   // channel 1, right
    std::uint16_t second = 0;  // channel 0, left
    bool fromMixer = false;    // false: no mixer, the preview's own volume
};

// The sound card's master volume and mute behind the volume slider and the sound on/off
// button. Opened once at start-up, which makes the output heard and selects the wave and
// microphone sources; closed once at exit, which puts back what start-up changed. Errors of the
// mixer are not reported: a missing control leaves its operations doing nothing.
// It and all its state belong to the GUI thread.
class MixerVolume {
  public:
    // The opener outlives this.
    explicit MixerVolume(platform::audio::MixerOpener& opener);
    ~MixerVolume();
    MixerVolume(const MixerVolume&) = delete;
    MixerVolume& operator=(const MixerVolume&) = delete;

    // Without a mixer the preview's own volume and mute stand in, so the slider and the sound
    // button still act on what the user hears; `softwareVolume` may be null.
    void OpenMixer(OutputVolume* softwareVolume);
    MasterVolumeReading GetMasterVolume();
    // False without a mixer.
    bool SetMasterVolume(std::uint16_t first, std::uint16_t second);
    void MuteMaster();
    void UnmuteMaster();
    void CloseMixer();

    // The card whose mixer was opened when the default one could not be; 0 otherwise.
    unsigned waveDevice() const { return waveDevice_; }

  private:
    struct SavedSwitch {
        platform::audio::MixerElement* element;
        bool on;
    };

    bool openDevice();
    void selectSources();
    void findMicrophone();
    void setMasterMuted(bool muted);
    void writeMasterChannel(platform::audio::MixerChannel channel, std::uint16_t volume);
    void writeMicMute(bool muted);

    platform::audio::MixerOpener& opener_;
    std::unique_ptr<platform::audio::MixerDevice> mixer_;  // set only with a master
    unsigned waveDevice_ = 0;
    platform::audio::MixerElement* master_ = nullptr;
    // The master's switch is also the output's mute: saved once, before start-up un-mutes it.
    bool savedMasterMute_ = false;
    // Capture switches of the sources start-up selected, as they were.
    std::vector<SavedSwitch> savedSelection_;
    platform::audio::MixerElement* microphone_ = nullptr;  // set: its mute can be written
    bool savedMicMute_ = false;
    std::optional<bool> lastMicMute_;
    OutputVolume* softwareVolume_ = nullptr;
    // Full until the user moves the slider, so a machine without a mixer sounds as before.
    std::uint16_t softwareFirst_ = 65535;
    std::uint16_t softwareSecond_ = 65535;
};

}  // namespace sonoxa
