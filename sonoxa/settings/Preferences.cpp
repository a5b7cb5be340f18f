#include "sonoxa/settings/Preferences.h"

namespace sonoxa {

namespace {

struct TargetFields {
    std::string Preferences::*folder;
    int Preferences::*format;
};

// A number that names no target reads as WAV.
TargetFields fieldsOf(TargetType target) {
    switch (target) {
        case TargetType::Mp3:
            return {&Preferences::outMp3Path, &Preferences::outMp3Format};
        case TargetType::Ra:
            return {&Preferences::outRaPath, &Preferences::outRaFormat};
        case TargetType::Wma:
            return {&Preferences::outWmaPath, &Preferences::outWmaFormat};
        case TargetType::Dac:
            return {&Preferences::outDacPath, &Preferences::outDacFormat};
        case TargetType::Wav:
            break;
        default:  // the newer targets have no settings here yet
            break;
    }
    return {&Preferences::outWavPath, &Preferences::outWavFormat};
}

}  // namespace

const std::string& Preferences::outputFolder(TargetType target) const {
    return this->*fieldsOf(target).folder;
}

std::string& Preferences::outputFolder(TargetType target) {
    return this->*fieldsOf(target).folder;
}

int Preferences::formatIndex(TargetType target) const {
    return this->*fieldsOf(target).format;
}

int& Preferences::formatIndex(TargetType target) {
    return this->*fieldsOf(target).format;
}

}  // namespace sonoxa
