/*
 * Picks the output folder and the format index that belong to a conversion target.
 */
#include "sonoxa/convert/Preferences.h"

namespace sonoxa {

const std::string& Preferences::outputFolder(TargetType target) const {
    switch (target) {
        case TargetType::Mp3:
            return outMp3Path;
        case TargetType::Ra:
            return outRaPath;
        case TargetType::Wma:
            return outWmaPath;
        case TargetType::Dac:
            return outDacPath;
        // Wav shares the final return with values no case names, so the function returns a folder
        // for every input.
        case TargetType::Wav:
            break;
    }
    return outWavPath;
}

// The stored index comes back unchecked; PrepareJobs clamps it to the format table.
int Preferences::formatIndex(TargetType target) const {
    switch (target) {
        case TargetType::Mp3:
            return outMp3Format;
        case TargetType::Ra:
            return outRaFormat;
        case TargetType::Wma:
            return outWmaFormat;
        case TargetType::Dac:
            return outDacFormat;
        case TargetType::Wav:
            break;
    }
    return outWavFormat;
}

}  // namespace sonoxa
