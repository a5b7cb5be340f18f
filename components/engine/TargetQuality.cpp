#include "components/engine/TargetQuality.h"

#include <charconv>

#include "common/abi/QualityScales.h"

namespace xevo {

namespace {

using sonoxa::TargetType;

// The shared scale, with how the job's field and the refusal write it.
struct Scale {
    const char* what;    // in the refusal's sentence
    const char* prefix;  // before the number: MP3's "V"
    int lowest;
    int highest;
    int standard;  // for a blank
};

const char* scaleName(TargetType type) {
    switch (type) {
        case TargetType::Mp3:
            return "MP3's VBR quality";
        case TargetType::Flac:
            return "FLAC's compression level";
        case TargetType::Opus:
            return "Opus's bit rate in kbit/s";
        case TargetType::Vorbis:
            return "Vorbis's quality";
        default:  // only targets with a scale are named
            return "AAC's bit rate in kbit/s";
    }
}

std::optional<Scale> scaleOf(TargetType type) {
    const auto shared = sonoxa::qualityScale(type);
    if (!shared) {
        return std::nullopt;  // ALAC has no setting; the older targets carry their own
    }
    // A blank MP3 field asks for the constant bit rate, not a VBR quality.
    const bool mp3 = type == TargetType::Mp3;
    return Scale{scaleName(type), mp3 ? "V" : "", shared->lowest, shared->highest,
                 mp3 ? kMp3ConstantBitRate : shared->standard};
}

std::string_view settingsField(std::string_view tagText) {
    return tagText.substr(0, tagText.find('\x01'));
}

bool blank(std::string_view field) {
    return field.empty() || field == " ";
}

std::optional<int> onScale(const Scale& scale, std::string_view field) {
    if (!field.starts_with(scale.prefix)) {
        return std::nullopt;
    }
    field.remove_prefix(std::string_view(scale.prefix).size());
    int value = 0;
    const auto parsed = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || parsed.ec != std::errc{} || parsed.ptr != field.data() + field.size() ||
        value < scale.lowest || value > scale.highest) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<int> targetQuality(TargetType type, std::string_view tagText) {
    const auto scale = scaleOf(type);
    const std::string_view field = settingsField(tagText);
    if (!scale) {
        // ALAC takes only a blank.
        return type != TargetType::Alac || blank(field) ? std::optional(0) : std::nullopt;
    }
    return blank(field) ? std::optional(scale->standard) : onScale(*scale, field);
}

std::string qualityRefusal(TargetType type, std::string_view tagText) {
    if (targetQuality(type, tagText)) {
        return {};
    }
    const std::string field(settingsField(tagText));
    const auto scale = scaleOf(type);
    if (!scale) {
        return "Apple Lossless takes no quality setting, not '" + field + "'";
    }
    return "the quality '" + field + "' is outside " + scale->what + ", " + scale->prefix +
           std::to_string(scale->lowest) + " to " + scale->prefix + std::to_string(scale->highest);
}

}  // namespace xevo
