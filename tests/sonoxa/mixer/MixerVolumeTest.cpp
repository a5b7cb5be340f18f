/*
 * Drives MixerVolume against fake cards, from opening through reading, writing and muting to
 * closing. Opening picks a device and a master element and changes some switches; closing or
 * destroying the mixer puts them back. The tests set element values before opening, then compare
 * what the mixer reports with what reached the element. Where no usable mixer is found, a
 * recording output volume shows what is passed on instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sonoxa/mixer/MixerVolume.h"
#include "tests/sonoxa/mixer/FakeMixer.h"

namespace {

using platform::audio::MixerVolumeRange;
using sonoxa::MasterVolumeReading;
using sonoxa::MixerVolume;
using sonoxatest::FakeMixerCard;
using sonoxatest::FakeMixerElement;
using sonoxatest::FakeMixerOpener;

// 257 a step, so volumes on the 0 ... 65535 scale are exact.
constexpr MixerVolumeRange kByteRange{0, 255};
// About 2114 a step on the 0 ... 65535 scale, coarse enough for small moves to fall between steps.
constexpr MixerVolumeRange kThirtyTwoSteps{0, 31};

// The preview's own volume, recording what reaches it.
class RecordingOutputVolume : public sonoxa::OutputVolume {
  public:
    void setOutputVolume(std::uint16_t left, std::uint16_t right) override {
        volumes.emplace_back(left, right);
    }
    void setOutputMuted(bool muted) override { mutes.push_back(muted); }

    std::vector<std::pair<std::uint16_t, std::uint16_t>> volumes;  // left, right
    std::vector<bool> mutes;
};

// Gives the element both a volume range and a switch that is on, so it can serve as the master.
// Tests that need another range or no switch overwrite these before opening.
FakeMixerElement& addPlaybackElement(FakeMixerCard& card, const std::string& name) {
    FakeMixerElement& element = card.addElement(name);
    element.volumeRange = kThirtyTwoSteps;
    element.playbackOn = true;
    return element;
}

// The order is that of the reading, not of the fake's levels: first is the right channel, second
// the left.
void expectReading(const MasterVolumeReading& reading, std::uint16_t first, std::uint16_t second,
                   bool fromMixer) {
    EXPECT_EQ(reading.first, first);
    EXPECT_EQ(reading.second, second);
    EXPECT_EQ(reading.fromMixer, fromMixer);
}

TEST(MixerOpeningTest, TriesTheDefaultDeviceThenEachCardUntilOneOpens) {
    struct Case {
        const char* what;
        std::vector<std::string> openable;
        std::vector<int> cards;
        std::vector<std::string> attempts;
        unsigned waveDevice;
        bool mixer;
    };
    // The expected attempts end at the first device that opens, so later cards must not be tried.
    // waveDevice is the number in the card's name, not its place in the list: with cards 0 and 2,
    // opening hw:2 gives 2 and not 1. It is 0 when the default opens and also when nothing does.
    const Case cases[] = {
        {"the default opens", {"default", "hw:0"}, {0}, {"default"}, 0, true},
        {"hw:0 fails, hw:1 opens", {"hw:1"}, {0, 1}, {"default", "hw:0", "hw:1"}, 1, true},
        {"the first card that opens wins", {"hw:0", "hw:1"}, {0, 1}, {"default", "hw:0"}, 0, true},
        {"cards numbered with a gap", {"hw:2"}, {0, 2}, {"default", "hw:0", "hw:2"}, 2, true},
        {"nothing opens", {}, {0, 1}, {"default", "hw:0", "hw:1"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMixerOpener opener;
        opener.listedCards = c.cards;
        for (const std::string& device : c.openable) {
            // The card needs an element with a playback volume, or it would not be used as a mixer
            // even though it opens.
            addPlaybackElement(opener.addCard(device), "Master");
        }
        MixerVolume mixer(opener);
        mixer.OpenMixer(nullptr);
        EXPECT_EQ(opener.attempts, c.attempts);
        EXPECT_EQ(mixer.waveDevice(), c.waveDevice);
        EXPECT_EQ(mixer.GetMasterVolume().fromMixer, c.mixer);
    }
}

class MixerVolumeTest : public testing::Test {
  protected:
    // Members are initialised in the order declared, and each one here uses the one before, so
    // this order must stay.
    FakeMixerOpener opener;
    FakeMixerCard& card = opener.addCard("default");
    FakeMixerElement& master = addPlaybackElement(card, "Master");
};

TEST_F(MixerVolumeTest, FirstIsTheRightChannelAndSecondTheLeft) {
    master.volumeRange = kByteRange;
    // Left is 3 and right is 20, so swapped channels would show in the reading.
    master.levels = {3, 20};
    MixerVolume mixer(opener);
    mixer.OpenMixer(nullptr);
    expectReading(mixer.GetMasterVolume(), 20 * 257, 3 * 257, true);

    EXPECT_TRUE(mixer.SetMasterVolume(200 * 257, 10 * 257));
    EXPECT_EQ(master.levels, (std::array<long, 2>{10, 200}));
}

TEST_F(MixerVolumeTest, ASmallMoveOnACoarseControlTakesOneStep) {
    master.levels = {0, 0};
    MixerVolume mixer(opener);
    mixer.OpenMixer(nullptr);
    // 511 is a quarter of a step above silence and would round back to 0; the write must still
    // move the control.
    mixer.SetMasterVolume(511, 511);
    EXPECT_EQ(master.levels, (std::array<long, 2>{1, 1}));
    // The step's own value, the nearest to 65535 / 31.
    expectReading(mixer.GetMasterVolume(), 2114, 2114, true);
}

TEST_F(MixerVolumeTest, AMonoMasterTakesTheLargerAndReportsItForBoth) {
    master.channels = 1;
    // With this range raw values equal scale values, so no rounding hides which of the two volumes
    // was taken.
    master.volumeRange = MixerVolumeRange{0, 65535};
    master.levels = {0, -1};  // the second channel does not exist
    MixerVolume mixer(opener);
    mixer.OpenMixer(nullptr);
    mixer.SetMasterVolume(1000, 3000);
    // 3000 is the larger of the two volumes. The -1 must survive, which shows that the missing
    // channel was not written.
    EXPECT_EQ(master.levels, (std::array<long, 2>{3000, -1}));
    expectReading(mixer.GetMasterVolume(), 3000, 3000, true);
}

TEST_F(MixerVolumeTest, AnotherProgramsChangeIsSeenByTheNextReadAndWrite) {
    master.levels = {10, 10};
    MixerVolume mixer(opener);
    mixer.OpenMixer(nullptr);
    // The change stays queued until the mixer handles its events, so the new levels are seen only
    // if the read does that first. Left 31 and right 0 read as first 0 and second 65535.
    card.changeByOtherProgram([this] { master.levels = {31, 0}; });
    expectReading(mixer.GetMasterVolume(), 0, 65535, true);

    // Stepped from where the other program left it, not from what was last read.
    card.changeByOtherProgram([this] { master.levels = {0, 0}; });
    // The last reading was 0 and 65535. Stepping from those stale levels could not end at 1 on
    // both sides: the left would go from 31 down to 30.
    mixer.SetMasterVolume(511, 511);
    EXPECT_EQ(master.levels, (std::array<long, 2>{1, 1}));
}

// Opening turns the sound on whatever the switch was, and closing restores the earlier state
// whatever the user did last.
TEST_F(MixerVolumeTest, ExitPutsBackTheMuteTheSystemHadBeforeStartUp) {
    struct Case {
        const char* what;
        std::optional<bool> switchBefore;  // on: sound; none: no switch
        bool mutedAtExit;
    };
    const Case cases[] = {
        {"muted before, sound off at exit", false, true},
        {"muted before, sound on at exit", false, false},
        {"heard before, sound off at exit", true, true},
        {"heard before, sound on at exit", true, false},
        {"no switch", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one master, so the switch is set anew each time.
        master.playbackOn = c.switchBefore;
        // An element without a switch must still have none after each call. The fake would gain
        // one if it were written to, so nullopt here also proves that nothing was written.
        const std::optional<bool> heard = c.switchBefore ? std::optional(true) : std::nullopt;
        const std::optional<bool> silent = c.switchBefore ? std::optional(false) : std::nullopt;
        MixerVolume mixer(opener);
        mixer.OpenMixer(nullptr);
        EXPECT_EQ(master.playbackOn, heard);
        mixer.MuteMaster();
        EXPECT_EQ(master.playbackOn, silent);
        mixer.UnmuteMaster();
        EXPECT_EQ(master.playbackOn, heard);
        // The last call before closing decides whether sound is on at exit; the restored value
        // must not depend on it.
        if (c.mutedAtExit) {
            mixer.MuteMaster();
        }
        mixer.CloseMixer();
        EXPECT_EQ(master.playbackOn, c.switchBefore);
        EXPECT_FALSE(card.open);
    }
}

TEST_F(MixerVolumeTest, LeavingWithoutCloseMixerStillPutsBackWhatStartUpChanged) {
    master.playbackOn = false;
    {
        MixerVolume mixer(opener);
        mixer.OpenMixer(nullptr);
        EXPECT_EQ(master.playbackOn, true);
    }
    // The mixer's destructor has run at the end of the block, and it must restore the switch and
    // close the device just as CloseMixer does.
    EXPECT_EQ(master.playbackOn, false);
    EXPECT_FALSE(card.open);
}

// Opening turns on the capture switches of PCM and Mic, and closing gives each its own earlier
// state back. An element without a capture switch must not gain one, and must not keep the other
// from being selected.
TEST_F(MixerVolumeTest, WaveAndMicrophoneSourcesAreSelectedUntilExit) {
    struct Case {
        const char* what;
        std::optional<bool> pcmBefore;  // capture switch; none: the element has none
        std::optional<bool> micBefore;
    };
    const Case cases[] = {
        {"neither selected", false, false},
        {"wave selected", true, false},
        {"microphone selected", false, true},
        {"wave without a capture switch", std::nullopt, false},
        {"microphone without a capture switch", false, std::nullopt},
    };
    FakeMixerElement& pcm = card.addElement("PCM");
    FakeMixerElement& mic = card.addElement("Mic");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both elements live across the cases, so their switches start afresh here.
        pcm.captureOn = c.pcmBefore;
        mic.captureOn = c.micBefore;
        MixerVolume mixer(opener);
        mixer.OpenMixer(nullptr);
        EXPECT_EQ(pcm.captureOn, c.pcmBefore ? std::optional(true) : std::nullopt);
        EXPECT_EQ(mic.captureOn, c.micBefore ? std::optional(true) : std::nullopt);
        mixer.CloseMixer();
        EXPECT_EQ(pcm.captureOn, c.pcmBefore);
        EXPECT_EQ(mic.captureOn, c.micBefore);
    }
}

// Unlike the master, the microphone's playback switch is not touched on opening; its state is only
// remembered and written back on closing. Without a playback volume the element is skipped, so in
// the last case the switch stays on, as the user left it.
TEST_F(MixerVolumeTest, ExitPutsBackTheMicrophoneMuteReadAtStartUp) {
    struct Case {
        const char* what;
        bool playbackVolume;
        bool onBefore;
        bool onAtExit;
    };
    const Case cases[] = {
        {"muted at start-up", true, false, false},
        {"heard at start-up", true, true, true},
        {"without a playback volume it is left alone", false, false, true},
    };
    FakeMixerElement& mic = card.addElement("Mic");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mic.volumeRange = c.playbackVolume ? std::optional(kThirtyTwoSteps) : std::nullopt;
        mic.playbackOn = c.onBefore;
        MixerVolume mixer(opener);
        mixer.OpenMixer(nullptr);
        // Opening must leave the switch as it was.
        EXPECT_EQ(mic.playbackOn, c.onBefore);
        // Flipped so that a close which restores nothing would show.
        mic.playbackOn = !c.onBefore;  // the user changed it meanwhile
        mixer.CloseMixer();
        EXPECT_EQ(mic.playbackOn, c.onAtExit);
    }
}

// A name alone does not make a master: the element called Master has lost its volume here, so the
// search moves on.
TEST_F(MixerVolumeTest, WithoutAMasterVolumeTheFirstElementWithOneIsTheMaster) {
    master.volumeRange.reset();
    master.levels = {7, 7};
    // Comes before the speaker but has no playback volume, so it must be passed over.
    card.addElement("Capture").captureOn = true;
    FakeMixerElement& speaker = addPlaybackElement(card, "Speaker");
    speaker.volumeRange = kByteRange;
    MixerVolume mixer(opener);
    mixer.OpenMixer(nullptr);
    EXPECT_TRUE(mixer.SetMasterVolume(65535, 257));
    // The first argument is the right channel: 65535 becomes 255 on the right, and 257 becomes 1
    // on the left.
    EXPECT_EQ(speaker.levels, (std::array<long, 2>{1, 255}));
    mixer.MuteMaster();
    EXPECT_EQ(speaker.playbackOn, false);
    // The passed-over Master keeps its switch and levels, so nothing was written to it.
    EXPECT_EQ(master.playbackOn, true);
    EXPECT_EQ(master.levels, (std::array<long, 2>{7, 7}));
}

// A card that opens but has no playback volume is treated like no card at all: it is closed again
// and the volume goes to the output that OpenMixer was given.
TEST(MixerFallbackTest, WithoutAMixerThePreviewsOwnVolumeStandsIn) {
    struct Case {
        const char* what;
        bool cardOpens;
    };
    const Case cases[] = {{"no device opens", false}, {"no element has a playback volume", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMixerOpener opener;
        FakeMixerCard* card = nullptr;
        FakeMixerElement* pcm = nullptr;
        if (c.cardOpens) {
            card = &opener.addCard("default");
            // Has a capture switch but no playback volume, so it cannot become the master.
            pcm = &card->addElement("PCM");
            pcm->captureOn = false;
        }
        RecordingOutputVolume output;
        MixerVolume mixer(opener);
        mixer.OpenMixer(&output);
        // Full until the user moves the slider: nothing was handed on.
        expectReading(mixer.GetMasterVolume(), 65535, 65535, false);
        EXPECT_TRUE(output.volumes.empty());

        // False says that no mixer took the volume, though the output did receive it.
        EXPECT_FALSE(mixer.SetMasterVolume(1000, 3000));
        // The output takes left before right while SetMasterVolume takes right first, so 1000 and
        // 3000 arrive swapped.
        EXPECT_EQ(output.volumes, (decltype(output.volumes){{3000, 1000}}));
        expectReading(mixer.GetMasterVolume(), 1000, 3000, false);
        mixer.MuteMaster();
        mixer.UnmuteMaster();
        EXPECT_EQ(output.mutes, (std::vector<bool>{true, false}));
        if (card != nullptr) {
            // The rejected card shows no trace: its capture switch is still off and it is closed
            // while the mixer object is still alive.
            EXPECT_EQ(pcm->captureOn, false);
            EXPECT_FALSE(card->open);
        }
    }
}

TEST(MixerFallbackTest, WithNeitherMixerNorPreviewTheVolumeIsStillRemembered) {
    FakeMixerOpener opener;
    MixerVolume mixer(opener);
    mixer.OpenMixer(nullptr);
    // With a null output there is nowhere to pass the volume or the mute, so both calls must cope
    // without one, and the reading comes from the values kept.
    EXPECT_FALSE(mixer.SetMasterVolume(1000, 3000));
    mixer.MuteMaster();
    expectReading(mixer.GetMasterVolume(), 1000, 3000, false);
}

}  // namespace
