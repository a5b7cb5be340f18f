#pragma once

// The record a decoder or output library hands out through GetRudaZeviz. It crosses between
// separately built modules, so it stays plain C: fixed-width integers, C function pointers.

#include <stdint.h>  // NOLINT(modernize-deprecated-headers): shared with C-only builds

#ifdef __cplusplus
extern "C" {
#endif

enum { AUDIO_PLUGIN_DECODER = 1 };  // bit of AudioPluginDesc.flags

// Open's one argument: a decoder gets the file's path (const char*, UTF-8, NUL-terminated);
// an output gets its refill function (AudioPluginRefill), called when it wants data.
// Non-zero when open.
typedef void (*AudioPluginRefill)(void);

typedef struct AudioPluginDesc {
    const char* filterText;  // "desc@patterns@desc@patterns#"
    uint8_t flags;
    int32_t (*Open)(const void* pathOrRefill);
    // origin 0 = start, 1 = current, 2 = end. Positions run from 0 to the encoded file's size in
    // bytes, spread evenly over the song's time; returns the position reached.
    int32_t (*Seek)(int32_t offset, int32_t origin);
    void (*Start)(void);
    // Decoded bytes placed in buffer; 0 at the end or on failure.
    int32_t (*Read)(void* buffer, int32_t size);
    int32_t (*Write)(const void* buffer, int32_t size);
    void (*unused)(void);
    void (*Stop)(void);
    void (*Close)(void);
    // 0, 1, 2: sample rate, channels, bits per sample; 3: bit rate of the source, bits/s;
    // 4: position, 5: length of the song, both in milliseconds.
    int32_t (*GetInfo)(int32_t index);
    // Wide enough for id 13, which carries an output's descriptor.
    void (*SetParam)(int32_t id, intptr_t value);
} AudioPluginDesc;

typedef const AudioPluginDesc* (*GetRudaZevizFunction)(void);

#ifdef __cplusplus
}
#endif
