/*
 * Checks and words the quality asked of a target, resting on qualityScale: qualityFault compares a
 * value with the scale's bounds, and qualitySetting turns it into the job's text.
 */
#include "sonoxa/settings/TargetQuality.h"

namespace sonoxa {

bool isScaledTarget(TargetType target) {
    // Rests on the enum's order: a target numbered below Flac counts as unscaled, so a new one's
    // place decides its group.
    return static_cast<int>(target) >= static_cast<int>(TargetType::Flac);
}

const char* qualityMeaning(TargetType target) {
    switch (target) {
        case TargetType::Flac:
            return "compression level";
        case TargetType::Opus:
        case TargetType::Aac:
            return "bit rate in kbit/s";
        case TargetType::Vorbis:
            return "Vorbis quality";
        case TargetType::Mp3:
            return "VBR quality (-V)";
        default:
            return "";
    }
}

std::optional<std::string> qualityFault(TargetType target, std::optional<int> quality) {
    const auto scale = qualityScale(target);
    if (!scale) {
        return std::string("is not taken: the target has no quality scale");
    }
    // Both ends of the scale are allowed; an absent quality gets the same message as one out of
    // range.
    if (quality && *quality >= scale->lowest && *quality <= scale->highest) {
        return std::nullopt;
    }
    return std::string("is the ") + qualityMeaning(target) + ", " + std::to_string(scale->lowest) +
           " to " + std::to_string(scale->highest);
}

std::string qualitySetting(TargetType target, std::optional<int> quality) {
    if (!quality || !qualityScale(target)) {
        return " ";
    }
    std::string text = target == TargetType::Mp3 ? "V" : "";
    return text.append(std::to_string(*quality));
}

}  // namespace sonoxa
