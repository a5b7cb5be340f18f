#pragma once

namespace sonoxa {

// Target formats of a conversion, by the numbers the job record's targetType carries.
enum class TargetType {
    Mp3 = 2,
    Wav = 3,
    Wma = 4,
    Ra = 5,
    Dac = 6,
    Flac = 7,
    Alac = 8,
    Opus = 9,
    Vorbis = 10,
    Aac = 11
};

}  // namespace sonoxa
