/*
 * Maps a target to the settings-file keys of its folder, format, quality and name pattern. The
 * option pages write through this table, but LoadPreferences spells out the folder and format keys
 * of WAV, MP3, RA, WMA and DAC itself, so renaming one of those means changing both places.
 */
#include "sonoxa/settings/PreferenceKeys.h"

namespace sonoxa {

TargetKeys targetKeys(TargetType target) {
    switch (target) {
        case TargetType::Wav:
            return {"OUTWAVPATH", "OUTWAVFORMAT", "", ""};
        case TargetType::Mp3:
            return {"OUTMP3PATH", "OUTMP3FORMAT", "", ""};
        case TargetType::Ra:
            return {"OUTRAPATH", "OUTRAFORMAT", "", ""};
        case TargetType::Wma:
            return {"OUTWMAPATH", "OUTWMAFORMAT", "", ""};
        case TargetType::Dac:
            return {"OUTDACPATH", "OUTDACFORMAT", "", ""};
        case TargetType::Flac:
            return {"OUTFLACPATH", "OUTFLACFORMAT", "OUTFLACQUALITY", "OUTFLACNAME"};
        case TargetType::Alac:
            return {"OUTALACPATH", "OUTALACFORMAT", "", "OUTALACNAME"};
        case TargetType::Opus:
            return {"OUTOPUSPATH", "OUTOPUSFORMAT", "OUTOPUSQUALITY", "OUTOPUSNAME"};
        case TargetType::Vorbis:
            return {"OUTVORBISPATH", "OUTVORBISFORMAT", "OUTVORBISQUALITY", "OUTVORBISNAME"};
        case TargetType::Aac:
            return {"OUTAACPATH", "OUTAACFORMAT", "OUTAACQUALITY", "OUTAACNAME"};
    }
    // Empty strings rather than null pointers, since callers turn these into string views.
    return {"", "", "", ""};
}

}  // namespace sonoxa
