// The DAC album's decoder as the player sees it (Wemba.so): it takes only files that start as a
// DAC song does (an ADTS frame, or an ID3v2 tag before one) and leaves the decoding to the
// decoding core (Yostra.so), which lies beside it.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "components/decoders/DecoderModule.h"
#include "platform/fs/InstalledLayout.h"

namespace {

using CoreEntry = const AudioPluginDesc* (*)();

const AudioPluginDesc* core() {
    static const AudioPluginDesc* const loaded = []() -> const AudioPluginDesc* {
        Dl_info self{};
        if (dladdr(reinterpret_cast<void*>(&core), &self) == 0 || self.dli_fname == nullptr) {
            return nullptr;
        }
        const auto file = std::filesystem::path(self.dli_fname).parent_path() /
                          platform::layout::kDacDecoderLibrary;
        // Kept loaded for the process, as the descriptor points into it.
        void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        const auto entry = library != nullptr
                               ? reinterpret_cast<CoreEntry>(dlsym(library, "YostraDecoder"))
                               : nullptr;
        return entry != nullptr ? entry() : nullptr;
    }();
    return loaded;
}

bool startsLikeDac(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    unsigned char head[3] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return n == sizeof head && ((head[0] == 0xFF && (head[1] & 0xF6) == 0xF0) ||
                                (head[0] == 'I' && head[1] == 'D' && head[2] == '3'));
}

int32_t open(const void* path) {
    const AudioPluginDesc* decoder = core();
    if (decoder == nullptr || path == nullptr || !startsLikeDac(static_cast<const char*>(path))) {
        return 0;
    }
    return decoder->Open(path);
}

int32_t seek(int32_t offset, int32_t origin) {
    return core() != nullptr ? core()->Seek(offset, origin) : 0;
}

int32_t read(void* buffer, int32_t size) {
    return core() != nullptr ? core()->Read(buffer, size) : 0;
}

int32_t info(int32_t index) {
    return core() != nullptr ? core()->GetInfo(index) : 0;
}

void start() {}
void stop() {}

void close() {
    if (core() != nullptr) {
        core()->Close();
    }
}

void setParam(int32_t, intptr_t) {}

}  // namespace

// Not GetRudaZeviz: the converter's plug-in folder holds this library too and must pass it over.
extern "C" DECODER_EXPORT const AudioPluginDesc* GetAlbumDecoder() {
    static const AudioPluginDesc descriptor{.filterText = "DAC Audio(*.dac)@*.dac#",
                                            .flags = AUDIO_PLUGIN_DECODER,
                                            .Open = open,
                                            .Seek = seek,
                                            .Start = start,
                                            .Read = read,
                                            .Write = nullptr,
                                            .unused = nullptr,
                                            .Stop = stop,
                                            .Close = close,
                                            .GetInfo = info,
                                            .SetParam = setParam};
    return &descriptor;
}
