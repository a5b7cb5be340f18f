#include "sonoxa/settings/TargetQuality.h"

namespace sonoxa {

bool isScaledTarget(TargetType target) {
    return static_cast<int>(target) >= static_cast<int>(TargetType::Flac);
}

std::optional<QualityScale> qualityScale(TargetType target) {
    switch (target) {
        case TargetType::Flac:
            return QualityScale{0, 8, 5, "compression level"};
        case TargetType::Opus:
            return QualityScale{6, 256, 128, "bit rate in kbit/s"};
        case TargetType::Vorbis:
            return QualityScale{-1, 10, 5, "Vorbis quality"};
        case TargetType::Aac:
            return QualityScale{32, 320, 192, "bit rate in kbit/s"};
        case TargetType::Mp3:
            return QualityScale{0, 9, 2, "VBR quality (-V)"};
        default:
            return std::nullopt;
    }
}

std::optional<std::string> qualityFault(TargetType target, std::optional<int> quality) {
    const auto scale = qualityScale(target);
    if (!scale) {
        return std::string("is not taken: the target has no quality scale");
    }
    if (quality && *quality >= scale->lowest && *quality <= scale->highest) {
        return std::nullopt;
    }
    return std::string("is the ") + scale->meaning + ", " + std::to_string(scale->lowest) + " to " +
           std::to_string(scale->highest);
}

std::string qualitySetting(TargetType target, std::optional<int> quality) {
    if (!quality || !qualityScale(target)) {
        return " ";
    }
    std::string text = target == TargetType::Mp3 ? "V" : "";
    return text.append(std::to_string(*quality));
}

}  // namespace sonoxa
