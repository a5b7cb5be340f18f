/*
 * Edits a converter's settings file as raw bytes: one language digit at a fixed offset and the two
 * digits after the WAV format key. The file is read whole, its first bytes are patched in memory,
 * and it is replaced only when a byte really changed. Every edit overwrites a byte with another,
 * so the length and all offsets stay the same.
 */
#include "qajtools/core/ConverterSettingsPatch.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "platform/fs/FileContents.h"

namespace qaj {

namespace {

constexpr char kFormatKey[] = "OUTWAVFORMAT=";
// sizeof counts the closing zero, so 14 - 1 leaves the 13 characters that are compared.
constexpr std::size_t kFormatKeyLength = sizeof kFormatKey - 1;
constexpr std::size_t kScanFrom = 10;

// Only a '0' is turned into '1'. Any other byte there, or a file too short to have one, is left
// alone and reported as no change.
bool patchLanguage(std::span<std::uint8_t> bytes) {
    if (bytes.size() > kLanguageByte && bytes[kLanguageByte] == '0') {
        bytes[kLanguageByte] = '1';
        return true;
    }
    return false;
}

bool patchWavFormat(std::span<std::uint8_t> bytes, bool singleChannel) {
    const int target = singleChannel ? kWavFormatMono : kWavFormatStereo;
    // The bound keeps the key and its two digits inside the span: 13 + 2 bytes have to fit from i
    // on. The first match decides, and later ones are not looked at.
    for (std::size_t i = kScanFrom; i + kFormatKeyLength + 2 <= bytes.size(); ++i) {
        if (bytes[i] != 'O' || std::memcmp(&bytes[i], kFormatKey, kFormatKeyLength) != 0) {
            continue;
        }
        std::uint8_t* digits = &bytes[i + kFormatKeyLength];
        const int value = (digits[0] - '0') * 10 + (digits[1] - '0');
        if (value == target) {
            return false;
        }
        // Mono is format 13, so the digits become '1' and '3'; stereo, 12, gives '1' and '2'.
        digits[0] = static_cast<std::uint8_t>('0' + target / 10);
        digits[1] = static_cast<std::uint8_t>('0' + target % 10);
        return true;
    }
    return false;
}

}  // namespace

bool patchConverterSettingsBytes(std::span<std::uint8_t> bytes, bool singleChannel) {
    // Both patches run before their results are combined. Joined directly with ||, a changed
    // language byte would skip the format.
    const bool language = patchLanguage(bytes);
    const bool format = patchWavFormat(bytes, singleChannel);
    return language || format;
}

PatchResult patchConverterSettingsFile(const std::filesystem::path& file, bool singleChannel) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return PatchResult::CannotOpen;
    }
    auto contents = platform::readFileContents(file);
    if (!contents) {
        return PatchResult::CannotOpen;
    }
    // Only the first bytes are patched; the rest of the file is published as it was.
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(contents->data()),
                                        std::min(contents->size(), kPatchLimit));
    if (!patchConverterSettingsBytes(bytes, singleChannel)) {
        return PatchResult::Unchanged;
    }
    // The span points into `contents`, so the edits are already in the string written here. A
    // failed write is reported as CannotOpen too.
    return platform::replaceFileContents(file, *contents) ? PatchResult::Rewritten
                                                          : PatchResult::CannotOpen;
}

}  // namespace qaj
