#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "sonoxa/settings/OutputFormats.h"

namespace {

using sonoxa::AudioFormat;
using sonoxa::TargetType;

TEST(OutputFormats, EntriesAsTheEngineReadsThem) {
    struct Case {
        TargetType target;
        const char* entry;
        AudioFormat expected;  // rate, channels, bits, kbit/s
    };
    const Case cases[] = {
        {TargetType::Ra, "48000Hz, 8bit,  Stereo", {48000, 2, 8, 128}},
        {TargetType::Wav, "1411Kbit/s (44100Hz, 16bit, Stereo) CD Qlty", {44100, 2, 16, 128}},
        {TargetType::Mp3, "22050Hz, 160 kbps, Mono", {22050, 1, 16, 160}},
        {TargetType::Dac, "44100Hz, 75k  per channel, Stereo", {44100, 2, 16, 75}},
        {TargetType::Wma, "11025Hz, 16bit, Mono", {11025, 1, 16, 128}},
        // Nothing readable keeps the defaults; a channel field that is not Stereo is mono.
        {TargetType::Mp3, "", {44100, 1, 16, 128}},
        {TargetType::Wav, "no parenthesis, 8bit, Stereo", {44100, 1, 16, 128}},
        {TargetType::Mp3, "x, y, stereo", {44100, 1, 16, 128}},
        {TargetType::Ra, "99999999999Hz, 8bit, Stereo", {44100, 2, 8, 128}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sonoxa::parseFormat(c.target, c.entry), c.expected) << c.entry;
    }
}

TEST(OutputFormats, TablesHoldTheKnownIndexes) {
    EXPECT_EQ(sonoxa::formatTable(TargetType::Wav).size(), 16u);
    EXPECT_EQ(sonoxa::formatTable(TargetType::Mp3).size(), 24u);
    EXPECT_EQ(sonoxa::formatTable(TargetType::Ra).size(), 16u);
    EXPECT_EQ(sonoxa::formatTable(TargetType::Dac).size(), 8u);
    // The clip maker asks for 12 and 13.
    EXPECT_EQ(std::string(sonoxa::formatTable(TargetType::Wav)[12]),
              " 352Kbit/s (11025Hz, 16bit, Stereo)");
    EXPECT_EQ(std::string(sonoxa::formatTable(TargetType::Wav)[13]),
              " 176Kbit/s (11025Hz, 16bit, Mono)");
    EXPECT_EQ(std::string(sonoxa::formatTable(TargetType::Mp3)[23]), "11025Hz, 160 kbps, Mono");
}

TEST(OutputFormats, EveryWaveEntryAgreesWithItsOwnBitRate) {
    // The leading Kbit/s figure is rate x bits x channels: a parse that mixes up the fields
    // cannot match it for all sixteen entries.
    for (const char* entry : sonoxa::formatTable(TargetType::Wav)) {
        const AudioFormat f = sonoxa::parseFormat(TargetType::Wav, entry);
        const int kbits = std::stoi(entry);
        EXPECT_EQ(f.sampleRate * f.bitsPerSample * f.channels / 1000, kbits) << entry;
    }
}

// Every entry of every list, read a second way: what its text says, found by patterns, is what
// the engine is asked for. Bits of MP3 and DAC and bit rates of WAV, RA and WMA are not in
// their texts and stay at the defaults.
TEST(OutputFormats, EveryEntryGivesWhatItsTextSays) {
    const std::regex rate(R"((\d+)Hz)");
    const std::regex bits(R"((\d+)bit)");
    const std::regex kbits(R"((\d+) ?k(bps| +per channel))");
    for (const TargetType target :
         {TargetType::Wav, TargetType::Mp3, TargetType::Ra, TargetType::Wma, TargetType::Dac}) {
        for (const std::string entry : sonoxa::formatTable(target)) {
            AudioFormat said;
            std::smatch m;
            ASSERT_TRUE(std::regex_search(entry, m, rate)) << entry;
            said.sampleRate = std::stoi(m[1]);
            if (std::regex_search(entry, m, bits)) {
                said.bitsPerSample = std::stoi(m[1]);
            }
            if (std::regex_search(entry, m, kbits)) {
                said.bitRate = std::stoi(m[1]);
            }
            said.channels = entry.find("Stereo") != std::string::npos ? 2 : 1;
            ASSERT_NE(entry.find(said.channels == 2 ? "Stereo" : "Mono"), std::string::npos);
            EXPECT_EQ(sonoxa::parseFormat(target, entry), said) << entry;
        }
    }
}

}  // namespace
