#pragma once

#include "common/abi/TargetType.h"

namespace sonoxa {

// The keys of sonoxa.ini's PREFERENCE section that hold a target's settings. The first five
// keep their quality in the format entry and take no pattern: "" for those keys. The others'
// keys come after every key older readers know, which pass over them.
struct TargetKeys {
    const char* folder;
    const char* format;
    const char* quality;
    const char* namePattern;
};
TargetKeys targetKeys(TargetType target);

// MP3 in VBR at LAME's -V, beside the format entry, which still gives the rate and channels;
// absent or empty: the entry's constant bit rate.
inline constexpr const char* kMp3VbrKey = "OUTMP3VBR";

}  // namespace sonoxa
