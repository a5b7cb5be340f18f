/*
 * Holds the format lists the user chooses from and turns a chosen entry into numbers for the
 * engine. The display text is itself the data: formatTable gives a target's list, and parseFormat
 * splits one entry at its commas and reads rate, bits or bit rate, and channels from the pieces.
 * Rewording an entry can therefore change the audio produced, and moving one changes what an index
 * already stored in a settings file means.
 */
#include "sonoxa/settings/OutputFormats.h"

#include <array>

namespace sonoxa {

namespace {

// The rate before the bracket is for display and is not parsed. It follows from the rest: 44100 x
// 16 x 2 is 1411200 bit/s, shown as 1411Kbit/s at index 4.
constexpr std::array<const char*, 16> kWaveFormats = {
    "1536Kbit/s (48000Hz, 16bit, Stereo)",         " 768Kbit/s (48000Hz, 16bit, Mono)",
    " 768Kbit/s (48000Hz,  8bit, Stereo)",         " 384Kbit/s (48000Hz,  8bit, Mono)",
    "1411Kbit/s (44100Hz, 16bit, Stereo) CD Qlty", " 705Kbit/s (44100Hz, 16bit, Mono)",
    " 705Kbit/s (44100Hz,  8bit, Stereo)",         " 352Kbit/s (44100Hz,  8bit, Mono)",
    " 705Kbit/s (22050Hz, 16bit, Stereo)",         " 352Kbit/s (22050Hz, 16bit, Mono)",
    " 352Kbit/s (22050Hz,  8bit, Stereo)",         " 176Kbit/s (22050Hz,  8bit, Mono)",
    " 352Kbit/s (11025Hz, 16bit, Stereo)",         " 176Kbit/s (11025Hz, 16bit, Mono)",
    " 176Kbit/s (11025Hz,  8bit, Stereo)",         "  88Kbit/s (11025Hz,  8bit, Mono)",
};

// Four entries for each sample rate, in the order 128 stereo, 128 mono, 160 stereo, 160 mono;
// index 6 is therefore 44100Hz at 160 kbps in stereo.
constexpr std::array<const char*, 24> kMp3Formats = {
    "48000Hz, 128 kbps, Stereo", "48000Hz, 128 kbps, Mono",   "48000Hz, 160 kbps, Stereo",
    "48000Hz, 160 kbps, Mono",   "44100Hz, 128 kbps, Stereo", "44100Hz, 128 kbps, Mono",
    "44100Hz, 160 kbps, Stereo", "44100Hz, 160 kbps, Mono",   "32000Hz, 128 kbps, Stereo",
    "32000Hz, 128 kbps, Mono",   "32000Hz, 160 kbps, Stereo", "32000Hz, 160 kbps, Mono",
    "24000Hz, 128 kbps, Stereo", "24000Hz, 128 kbps, Mono",   "24000Hz, 160 kbps, Stereo",
    "24000Hz, 160 kbps, Mono",   "22050Hz, 128 kbps, Stereo", "22050Hz, 128 kbps, Mono",
    "22050Hz, 160 kbps, Stereo", "22050Hz, 160 kbps, Mono",   "11025Hz, 128 kbps, Stereo",
    "11025Hz, 128 kbps, Mono",   "11025Hz, 160 kbps, Stereo", "11025Hz, 160 kbps, Mono",
};

// RA and WMA share one list.
constexpr std::array<const char*, 16> kRaWmaFormats = {
    "48000Hz, 16bit, Stereo", "48000Hz, 16bit, Mono",   "48000Hz, 8bit,  Stereo",
    "48000Hz, 8bit,  Mono",   "44100Hz, 16bit, Stereo", "44100Hz, 16bit, Mono",
    "44100Hz, 8bit,  Stereo", "44100Hz, 8bit,  Mono",   "22050Hz, 16bit, Stereo",
    "22050Hz, 16bit, Mono",   "22050Hz, 8bit,  Stereo", "22050Hz, 8bit,  Mono",
    "11025Hz, 16bit, Stereo", "11025Hz, 16bit, Mono",   "11025Hz, 8bit,  Stereo",
    "11025Hz, 8bit,  Mono",
};

// The figure is per channel and parseFormat passes it on undoubled, so 75k in stereo becomes a
// bitRate of 75.
constexpr std::array<const char*, 8> kDacFormats = {
    "48000Hz, 75k  per channel, Stereo", "48000Hz, 100k per channel, Stereo",
    "48000Hz, 116k per channel, Stereo", "48000Hz, 140k per channel, Stereo",
    "44100Hz, 75k  per channel, Stereo", "44100Hz, 100k per channel, Stereo",
    "44100Hz, 116k per channel, Stereo", "44100Hz, 140k per channel, Stereo",
};

// The leading decimal digits after any spaces; the default when there are none.
int leadingNumber(std::string_view field, int fallback) {
    std::size_t at = field.find_first_not_of(' ');
    if (at == std::string_view::npos || field[at] < '0' || field[at] > '9') {
        return fallback;
    }
    long value = 0;
    for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
        value = value * 10 + (field[at] - '0');
        // Tested after each digit, so the value stays far below the limit of a long even where
        // that has 32 bits.
        if (value > 10'000'000) {
            return fallback;  // no rate or bit rate is this large
        }
    }
    return static_cast<int>(value);
}

// Spaces before the word are skipped, as some entries pad with two. Text that doesn't begin with
// "Stereo", an empty field included, counts as one channel.
int channelsOf(std::string_view field) {
    const std::size_t at = field.find_first_not_of(' ');
    return at != std::string_view::npos && field.substr(at).starts_with("Stereo") ? 2 : 1;
}

// The next field up to `end` (or the rest); the text after it moves into `rest`.
std::string_view nextField(std::string_view& rest, char end) {
    const std::size_t at = rest.find(end);
    const std::string_view field = rest.substr(0, at);
    // Once the end character is not found the rest becomes empty, so further calls return empty
    // fields instead of failing.
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return field;
}

}  // namespace

// The spans point at constant arrays that live as long as the program, so callers may keep them. A
// target without a list gets an empty span, so check the size before indexing.
std::span<const char* const> formatTable(TargetType target) {
    switch (target) {
        case TargetType::Wav:
            return kWaveFormats;
        case TargetType::Mp3:
            return kMp3Formats;
        case TargetType::Ra:
        case TargetType::Wma:
            return kRaWmaFormats;
        case TargetType::Dac:
            return kDacFormats;
        default:  // the newer targets have no settings here yet
            break;
    }
    return {};
}

AudioFormat parseFormat(TargetType target, std::string_view entry) {
    AudioFormat f;
    std::string_view rest = entry;
    if (target == TargetType::Wav) {
        // Starts after the last bracket, leaving "44100Hz, 16bit, Stereo) CD Qlty" of the CD
        // entry. The fields are then 44100, 16 and, up to the closing bracket, Stereo. An entry
        // without a bracket leaves nothing to read.
        const std::size_t open = entry.rfind('(');
        rest = open == std::string_view::npos ? std::string_view() : entry.substr(open + 1);
    }
    const std::string_view rate = nextField(rest, ',');
    const std::string_view second = nextField(rest, ',');
    const std::string_view channels = nextField(rest, target == TargetType::Wav ? ')' : ',');
    f.sampleRate = leadingNumber(rate, f.sampleRate);
    // Only one of the two is in the text, and the other keeps its default: "48000Hz, 160 kbps,
    // Mono" sets bitRate to 160 and leaves bitsPerSample at 16.
    if (target == TargetType::Mp3 || target == TargetType::Dac) {
        f.bitRate = leadingNumber(second, f.bitRate);
    } else {
        f.bitsPerSample = leadingNumber(second, f.bitsPerSample);
    }
    f.channels = channelsOf(channels);
    return f;
}

}  // namespace sonoxa
