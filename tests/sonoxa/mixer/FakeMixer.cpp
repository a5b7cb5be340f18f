/*
 * Stands in for sound cards, so mixer code can be tested without hardware. The opener finds a card
 * by device name and hands out a device that forwards lookups to it and marks it open while the
 * device lives. Cards stay with the opener, so a test can set values before opening and read them
 * after closing.
 */
#include "tests/sonoxa/mixer/FakeMixer.h"

namespace sonoxatest {

namespace {

class FakeMixerDevice final : public platform::audio::MixerDevice {
  public:
    explicit FakeMixerDevice(FakeMixerCard& card) : card_(card) { card_.open = true; }
    ~FakeMixerDevice() override { card_.open = false; }
    FakeMixerDevice(const FakeMixerDevice&) = delete;
    FakeMixerDevice& operator=(const FakeMixerDevice&) = delete;

    platform::audio::MixerElement* findElement(std::string_view name) override {
        return card_.find(name);
    }
    platform::audio::MixerElement* firstWithPlaybackVolume() override {
        return card_.firstWithPlaybackVolume();
    }
    void handleEvents() override { card_.handlePendingChanges(); }

  private:
    FakeMixerCard& card_;
};

}  // namespace

// Elements sit behind unique_ptr, so a returned reference stays valid when the vector grows.
FakeMixerElement& FakeMixerCard::addElement(const std::string& name) {
    return *elements_.emplace_back(std::make_unique<FakeMixerElement>(name));
}

FakeMixerElement* FakeMixerCard::find(std::string_view name) {
    for (const auto& element : elements_) {
        if (element->name == name) {
            return element.get();
        }
    }
    return nullptr;
}

FakeMixerElement* FakeMixerCard::firstWithPlaybackVolume() {
    for (const auto& element : elements_) {
        if (element->hasPlaybackVolume()) {
            return element.get();
        }
    }
    return nullptr;
}

void FakeMixerCard::changeByOtherProgram(std::function<void()> change) {
    pending_.push_back(std::move(change));
}

// Runs the changes in the order queued, then drops them so none applies twice. A change must not
// queue another, as that would grow the vector being walked.
void FakeMixerCard::handlePendingChanges() {
    for (const auto& change : pending_) {
        change();
    }
    pending_.clear();
}

// A std::map keeps this reference valid as cards are added; a repeated name gives the same card.
FakeMixerCard& FakeMixerOpener::addCard(const std::string& device) {
    return cards_[device];
}

std::unique_ptr<platform::audio::MixerDevice> FakeMixerOpener::open(const std::string& device) {
    // Recorded before the lookup, so failed attempts count too.
    attempts.push_back(device);
    const auto card = cards_.find(device);
    if (card == cards_.end()) {
        return nullptr;
    }
    return std::make_unique<FakeMixerDevice>(card->second);
}

}  // namespace sonoxatest
