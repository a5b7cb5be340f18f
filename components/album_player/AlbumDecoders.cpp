#include "components/album_player/AlbumDecoders.h"

#include "components/decoders/DecoderModule.h"
#include "platform/fs/InstalledLayout.h"
#include "platform/text/AsciiText.h"

namespace melbrix {

namespace {

using EntryPoint = const AudioPluginDesc* (*)();

const AudioPluginDesc& builtInDecoder() {
    static const AudioPluginDesc descriptor =
        decoders::decoderDescriptor("Album songs(*.mp3;*.wav;*.wma)@*.mp3;*.wav;*.wma#");
    return descriptor;
}

}  // namespace

bool AlbumDecoders::load(const std::filesystem::path& folder, const std::string& type) {
    const std::string folded = platform::foldedAsciiCase(type);
    if (folded == "mp3" || folded == "wav" || folded == "wma") {
        decoder_ = &builtInDecoder();
        return true;
    }
    const char* name = folded == "dac"  ? platform::layout::kDacAlbumLibrary
                       : folded == "ra" ? platform::layout::kRaAlbumLibrary
                                        : nullptr;
    if (name == nullptr) {
        error_ = "the album's songs are of a type no decoder reads: ";
        error_.append(type);
        return false;
    }
    library_.emplace(folder / name);
    const auto entry = library_->symbol<EntryPoint>("GetAlbumDecoder");
    decoder_ = entry != nullptr ? entry() : nullptr;
    if (decoder_ == nullptr) {
        error_ = "the album's decoder cannot be loaded: ";
        error_.append(library_->error());
        return false;
    }
    outputLibrary_ = folder / platform::layout::kOutputLibrary;
    return true;
}

}  // namespace melbrix
