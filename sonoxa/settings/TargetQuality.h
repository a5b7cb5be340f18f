#pragma once

#include <optional>
#include <string>

#include "common/abi/QualityScales.h"
#include "common/abi/TargetType.h"

namespace sonoxa {

// The targets beside the first five: their encoders take a quality on their own scale, their
// format entries may keep the source's rate, channels and bits, and they may be named by a
// pattern from the settings.
bool isScaledTarget(TargetType target);
inline constexpr TargetType kScaledTargets[] = {
    TargetType::Flac, TargetType::Alac, TargetType::Opus, TargetType::Vorbis, TargetType::Aac};

// The scale's meaning, as the options and their refusals say it ("compression level").
const char* qualityMeaning(TargetType target);

// Why a quality cannot be asked of the target, naming its scale ("is the compression level,
// 0 to 8"); none when it can. No quality stands for a text that is no number.
std::optional<std::string> qualityFault(TargetType target, std::optional<int> quality);

// The job's settings field: the quality as decimal text, MP3's VBR as "V2"; a blank for none.
std::string qualitySetting(TargetType target, std::optional<int> quality);

}  // namespace sonoxa
