#pragma once

// The record the converter hands the conversion engine for one song. It crosses into a
// separately built library, so it stays plain C with the byte layout both sides agree on.

#include <stddef.h>  // NOLINT(modernize-deprecated-headers): shared with C-only builds
#include <stdint.h>  // NOLINT(modernize-deprecated-headers)

#ifdef __cplusplus
extern "C" {
#endif

// Paths get Linux's PATH_MAX, so the record is never what limits a song's or a target's path.
enum { CONVERT_JOB_PATH_SIZE = 4096, CONVERT_JOB_TAG_SIZE = 500 };
// The quietest loudness a job is normalised to: -70 LUFS, where the measure's gate starts.
enum { CONVERT_JOB_MOST_NORMALIZE = 700 };

// The bits of ConvertJob.options; 0 converts as the engine always has. A new bit takes the next
// power of two and joins CONVERT_JOB_KNOWN_OPTIONS: the engine refuses a job with a bit it does
// not know, so an older engine never ignores a request silently.
enum {
    // The finished target is decoded to its end and published only when it holds what was fed.
    CONVERT_JOB_VERIFY = 1,
    // A cue sheet's texts that are not UTF-8 are GBK, as the converter reads them, not Latin-1.
    CONVERT_JOB_CHINESE_TEXTS = 2,
    // The loudness of what the target holds is measured (EBU R128) and reported with the job.
    CONVERT_JOB_MEASURE_LOUDNESS = 4,
    CONVERT_JOB_KNOWN_OPTIONS =
        CONVERT_JOB_VERIFY | CONVERT_JOB_CHINESE_TEXTS | CONVERT_JOB_MEASURE_LOUDNESS,
};

// Zero wherever nothing is written; strings are UTF-8 and NUL-terminated in their field.
typedef struct ConvertJob {
    uint32_t bitRate;  // kbit/s; per channel for DAC
    uint32_t sampleRate;
    uint16_t channels;
    uint16_t bitsPerSample;
    uint16_t targetType;  // TargetType: 2 MP3, 3 WAV, 4 WMA, 5 RA, 6 DAC, 7 FLAC … 11 AAC
    uint16_t options;     // CONVERT_JOB_* bits
    uint32_t marker;      // always 1
    char sourcePath[CONVERT_JOB_PATH_SIZE];
    char targetPath[CONVERT_JOB_PATH_SIZE];
    // The target's settings, then the song's texts, separated by the byte 0x01.
    char tagText[CONVERT_JOB_TAG_SIZE];
    uint16_t row;
    // The integrated loudness the sound is brought to, in tenths of a LU below 0 LUFS (140:
    // -14 LUFS), by one gain that keeps its true peak at -1 dBTP or below; 0 leaves it as it is.
    uint16_t normalizeLoudness;
} ConvertJob;

#ifdef __cplusplus
}
static_assert(sizeof(ConvertJob) == 8716);
static_assert(offsetof(ConvertJob, options) == 14);
static_assert(offsetof(ConvertJob, sourcePath) == 20);
static_assert(offsetof(ConvertJob, targetPath) == 4116);
static_assert(offsetof(ConvertJob, tagText) == 8212);
static_assert(offsetof(ConvertJob, row) == 8712);
static_assert(offsetof(ConvertJob, normalizeLoudness) == 8714);
#endif
