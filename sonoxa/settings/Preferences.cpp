/*
 * Finds the settings that hold a target's folder and format index, so callers need not know where
 * each target keeps them. Two layouts meet here: the older targets use separate fields reached
 * through member pointers, the scaled ones a TargetSettings each. The accessors ask scaledSettings
 * first and turn to fieldsOf when it answers null. What they return refers into the Preferences
 * object itself, so it lives no longer than that object.
 */
#include "sonoxa/settings/Preferences.h"

#include "sonoxa/settings/TargetQuality.h"

namespace sonoxa {

namespace {

struct TargetFields {
    std::string Preferences::*folder;
    int Preferences::*format;
};

// A number that names no target reads as WAV.
TargetFields fieldsOf(TargetType target) {
    // Without a default, a compiler can warn when a new target is left out. The scaled targets are
    // listed for that alone; the accessors have answered them before this point.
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
        case TargetType::Flac:
        case TargetType::Alac:
        case TargetType::Opus:
        case TargetType::Vorbis:
        case TargetType::Aac:
            break;
    }
    return {&Preferences::outWavPath, &Preferences::outWavFormat};
}

}  // namespace

TargetSettings targetDefaults(TargetType target) {
    const auto scale = qualityScale(target);
    return {{}, 0, scale ? scale->standard : 0, {}};
}

const TargetSettings* Preferences::scaledSettings(TargetType target) const {
    // The cast holds only while the mutable overload merely picks an address and writes nothing.
    return const_cast<Preferences*>(this)->scaledSettings(target);
}

TargetSettings* Preferences::scaledSettings(TargetType target) {
    switch (target) {
        case TargetType::Flac:
            return &flac;
        case TargetType::Alac:
            return &alac;
        case TargetType::Opus:
            return &opus;
        case TargetType::Vorbis:
            return &vorbis;
        case TargetType::Aac:
            return &aac;
        default:
            return nullptr;
    }
}

const std::string& Preferences::outputFolder(TargetType target) const {
    return const_cast<Preferences*>(this)->outputFolder(target);
}

std::string& Preferences::outputFolder(TargetType target) {
    TargetSettings* scaled = scaledSettings(target);
    return scaled != nullptr ? scaled->folder : this->*fieldsOf(target).folder;
}

int Preferences::formatIndex(TargetType target) const {
    return const_cast<Preferences*>(this)->formatIndex(target);
}

int& Preferences::formatIndex(TargetType target) {
    TargetSettings* scaled = scaledSettings(target);
    return scaled != nullptr ? scaled->format : this->*fieldsOf(target).format;
}

}  // namespace sonoxa
