#pragma once

// What the converter calls in the Real codec libraries. Their Windows exports by number are
// named C exports here: ordinal 1 of Trevla is "Ordinal1", ordinal 51 of TESMORA "Ordinal51".
// The integer arguments are pointer-wide, since a player-plug-in object travels in one.

#include <stdint.h>  // NOLINT(modernize-deprecated-headers): shared with C-only builds

#if defined(__GNUC__)
#define REAL_CODEC_EXPORT __attribute__((visibility("default")))
#else
#define REAL_CODEC_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    TESMORA_REGISTER_PLUGIN = 66,  // value: a player-plug-in object
    TESMORA_RELEASE_ALL = 67       // value: 0; once, at exit
};

// Trevla: the registry path of the codec settings, NUL-terminated, without a trailing backslash.
typedef int32_t (*TrevlaSetRegistryPath)(const char* registryPath);
// TESMORA: (code, value); the result is not used.
typedef intptr_t (*TesmoraControl)(intptr_t code, intptr_t value);
// The wrapper library: stores a player-plug-in object at `plugin`; non-zero on success.
typedef int32_t (*RealCreatePlayerPlugins)(void** plugin);

#ifdef __cplusplus
}
#endif
