/*
 * Reaches a card's volumes and switches through ALSA's simple mixer. AlsaMixerOpener opens,
 * attaches, registers and loads a mixer, then passes it to an AlsaMixerDevice, which wraps each
 * element once and closes the mixer when destroyed. Callers get plain pointers to these wrappers,
 * so they must not use them after the device is gone. Values read come from the mixer's own copy,
 * which handleEvents() brings up to date.
 */
#include "platform/audio/AlsaMixerDevice.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <cstdlib>
#include <string_view>

#include "platform/audio/QuietAlsa.h"

namespace platform::audio {

namespace {

// The cast works because ALSA numbers front left 0 and front right 1, as MixerChannel does.
snd_mixer_selem_channel_id_t alsaChannel(MixerChannel channel) {
    return static_cast<snd_mixer_selem_channel_id_t>(channel);
}

}  // namespace

// Failed reads answer 0 or off: errors of the mixer are not the user's concern.
class AlsaMixerElement final : public MixerElement {
  public:
    // The element belongs to the mixer, so the wrapper keeps the pointer and frees nothing.
    explicit AlsaMixerElement(snd_mixer_elem_t* element) : element_(element) {}

    snd_mixer_elem_t* handle() const { return element_; }

    bool hasPlaybackVolume() const override {
        return snd_mixer_selem_has_playback_volume(element_) != 0;
    }
    MixerVolumeRange playbackVolumeRange() const override {
        MixerVolumeRange range;
        snd_mixer_selem_get_playback_volume_range(element_, &range.min, &range.max);
        return range;
    }
    int playbackChannels() const override {
        // Stereo needs both answers: not mono, and a front right channel to address.
        const bool stereo =
            snd_mixer_selem_is_playback_mono(element_) == 0 &&
            snd_mixer_selem_has_playback_channel(element_, SND_MIXER_SCHN_FRONT_RIGHT) != 0;
        return stereo ? 2 : 1;
    }
    long playbackVolume(MixerChannel channel) const override {
        long value = 0;
        snd_mixer_selem_get_playback_volume(element_, alsaChannel(channel), &value);
        return value;
    }
    void setPlaybackVolume(MixerChannel channel, long value) override {
        snd_mixer_selem_set_playback_volume(element_, alsaChannel(channel), value);
    }
    bool hasPlaybackSwitch() const override {
        return snd_mixer_selem_has_playback_switch(element_) != 0;
    }
    // A mono switch is channel 0 too.
    bool playbackSwitch() const override {
        int on = 0;
        snd_mixer_selem_get_playback_switch(element_, SND_MIXER_SCHN_FRONT_LEFT, &on);
        return on != 0;
    }
    void setPlaybackSwitch(bool on) override {
        // Switches all channels together, while playbackSwitch() reads front left alone.
        snd_mixer_selem_set_playback_switch_all(element_, on ? 1 : 0);
    }
    bool hasCaptureSwitch() const override {
        return snd_mixer_selem_has_capture_switch(element_) != 0;
    }
    bool captureSwitch() const override {
        int on = 0;
        snd_mixer_selem_get_capture_switch(element_, SND_MIXER_SCHN_FRONT_LEFT, &on);
        return on != 0;
    }
    void setCaptureSwitch(bool on) override {
        snd_mixer_selem_set_capture_switch_all(element_, on ? 1 : 0);
    }

  private:
    snd_mixer_elem_t* element_;
};

AlsaMixerDevice::AlsaMixerDevice(snd_mixer_t* mixer) : mixer_(mixer) {
    // Elements are collected once here, so the mixer must be loaded before it is passed in.
    for (snd_mixer_elem_t* element = snd_mixer_first_elem(mixer_); element != nullptr;
         element = snd_mixer_elem_next(element)) {
        elements_.push_back(std::make_unique<AlsaMixerElement>(element));
    }
}

AlsaMixerDevice::~AlsaMixerDevice() {
    snd_mixer_close(mixer_);
}

// Several elements may share a name and differ by index; only an active one with index 0 is found,
// so a second "PCM" at index 1 is passed over.
MixerElement* AlsaMixerDevice::findElement(std::string_view name) {
    for (const auto& element : elements_) {
        if (snd_mixer_selem_is_active(element->handle()) != 0 &&
            snd_mixer_selem_get_index(element->handle()) == 0 &&
            name == snd_mixer_selem_get_name(element->handle())) {
            return element.get();
        }
    }
    return nullptr;
}

MixerElement* AlsaMixerDevice::firstWithPlaybackVolume() {
    for (const auto& element : elements_) {
        if (snd_mixer_selem_is_active(element->handle()) != 0 && element->hasPlaybackVolume()) {
            return element.get();
        }
    }
    return nullptr;
}

void AlsaMixerDevice::handleEvents() {
    const int count = snd_mixer_poll_descriptors_count(mixer_);
    if (count <= 0) {
        return;
    }
    std::vector<pollfd> descriptors(static_cast<std::size_t>(count));
    const int filled =
        snd_mixer_poll_descriptors(mixer_, descriptors.data(), static_cast<unsigned>(count));
    // The control device's read waits for an event when none is pending.
    if (filled > 0 && poll(descriptors.data(), static_cast<nfds_t>(filled), 0) > 0) {
        // Reached only when poll, with a timeout of 0, found an event already there.
        snd_mixer_handle_events(mixer_);
    }
}

std::unique_ptr<MixerDevice> AlsaMixerOpener::open(const std::string& device) {
    // The choice that keeps a program off the sound card keeps it off the card's mixer too.
    if (const char* choice = std::getenv("QAJ_AUDIO");
        choice != nullptr && std::string_view(choice) == "null") {
        return nullptr;
    }
    snd_mixer_t* mixer = nullptr;
    quietAlsa();
    if (snd_mixer_open(&mixer, 0) < 0) {
        return nullptr;
    }
    // The steps build on each other: attach names the card, register sets up the simple element
    // classes, load fills in the elements. A failure in any of them closes the half-built mixer,
    // as no device owns it yet.
    if (snd_mixer_attach(mixer, device.c_str()) < 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    return std::make_unique<AlsaMixerDevice>(mixer);
}

std::vector<int> AlsaMixerOpener::cardNumbers() {
    std::vector<int> cards;
    // -1 asks for the first card, and ALSA sets card back to -1 after the last one.
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        cards.push_back(card);
    }
    return cards;
}

}  // namespace platform::audio
