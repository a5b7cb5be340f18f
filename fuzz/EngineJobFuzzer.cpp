#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "components/engine/JobSettings.h"
#include "components/engine/server/TagFields.h"

// A job record as the engine receives it, then the server's reading of the same job from its
// command line; the same bytes are also read as a tag text as a song list may hold it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConvertJob job{};
    std::memcpy(&job, data, std::min(size, sizeof job));
    const auto fromRecord = xevo::JobSettings::fromRecord(job);
    if (fromRecord) {
        const auto fromArguments = xevo::JobSettings::fromArguments(fromRecord->toArguments());
        if (!fromArguments || fromArguments->targetPath != fromRecord->targetPath ||
            fromArguments->tagText != fromRecord->tagText ||
            fromArguments->sampleRate != fromRecord->sampleRate ||
            fromArguments->options != fromRecord->options ||
            fromArguments->normalizeLoudness != fromRecord->normalizeLoudness) {
            __builtin_trap();
        }
    }
    const std::string_view tags(reinterpret_cast<const char*>(data), size);
    for (auto type : {xevo::TargetType::Ra, xevo::TargetType::Wma}) {
        const auto row = xevo::rowTextsFromTagText(type, tags);
        for (const auto* text : {&row.title, &row.artist, &row.copyright, &row.comment}) {
            if (*text == " " || text->find('\x01') != std::string::npos) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
