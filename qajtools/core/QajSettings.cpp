/*
 * Reads and writes the clip maker's options as a file of fixed byte positions: 20 bytes of flags
 * and frame size, then the last folder as zero-terminated text. Reading checks a marker character
 * before it takes the value next to it, so a short or odd file changes only the options it really
 * holds. A file that does not exist is created from a built-in default record. Writing at exit
 * starts from the file's present bytes and changes just the flags and the folder, so everything
 * else survives.
 */
#include "qajtools/core/QajSettings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/fs/FileContents.h"
#include "qajtools/core/StdioFile.h"

namespace qaj {

namespace {

// The positions here are the ones the parser and the writer use: colour flag at 1, size at 6 to
// 10, channels at 12, video flag at 14. Five zero bytes fill it up to 20.
constexpr std::array<char, kSettingsFixedBytes> kCreatedBytes = {
    '[', '0', ']', '[', '0', ']', '9', '6', 'x', '6', '4', 'C', '2', 'X', '0', 0, 0, 0, 0, 0};

bool isDigit(std::uint8_t b) {
    return b >= '0' && b <= '9';
}

// Size digits that are not digits, odd widths and empty sizes cannot be captured in pixel
// pairs; such sizes keep the defaults, an odd width loses its last column.
void applyFrameSize(std::span<const std::uint8_t> b, QajSettings& s) {
    if (!isDigit(b[6]) || !isDigit(b[7]) || !isDigit(b[9]) || !isDigit(b[10])) {
        return;
    }
    // '9' and '6' give 9 * 10 + 6 = 96. Two digits a side limit a stored size to 99.
    const int width = (b[6] - '0') * 10 + (b[7] - '0');
    const int height = (b[9] - '0') * 10 + (b[10] - '0');
    if (width < 2 || height < 1) {
        return;
    }
    // Clearing the lowest bit rounds down to an even width: 97 becomes 96, and 96 stays.
    s.frameWidth = width & ~1;
    s.frameHeight = height;
}

}  // namespace

// Each size test covers the highest index its branch reads, so a truncated file is handled field
// by field. A field whose marker is missing keeps the value the caller passed in; the folder is
// the exception and is cleared first.
void parseSettingsBytes(std::span<const std::uint8_t> fixed, std::span<const std::uint8_t> tail,
                        QajSettings& settings) {
    if (fixed.size() >= 2 && fixed[0] == '[' && fixed[1] == '1') {
        settings.colorChange = true;
    }
    if (fixed.size() >= 11 && fixed[8] == 'x') {
        applyFrameSize(fixed, settings);
    }
    if (fixed.size() >= 13 && fixed[11] == 'C') {
        // Only '2' means stereo; any other character counts as single channel.
        settings.singleChannel = fixed[12] != '2';
    }
    if (fixed.size() >= 15 && fixed[13] == 'X') {
        settings.xpVideo = fixed[14] != '0';
    }
    settings.lastFolder.clear();
    if (tail.size() < kSettingsFolderBytes) {
        const auto end = std::find(tail.begin(), tail.end(), std::uint8_t{0});
        settings.lastFolder.assign(tail.begin(), end);
    }
}

SettingsSource readOrCreateSettings(const std::filesystem::path& file, QajSettings& settings) {
    if (auto in = openFile(file, "rb")) {
        std::array<std::uint8_t, kSettingsFixedBytes> fixed{};
        const std::size_t fixedRead = std::fread(fixed.data(), 1, fixed.size(), in.get());
        std::array<std::uint8_t, kSettingsFolderBytes> tail{};
        // The folder starts right after the fixed part, so it is read only when all 20 bytes
        // arrived. Otherwise the tail is empty and the folder ends up empty.
        const std::size_t tailRead =
            fixedRead == fixed.size() ? std::fread(tail.data(), 1, tail.size(), in.get()) : 0;
        parseSettingsBytes({fixed.data(), fixedRead}, {tail.data(), tailRead}, settings);
        return SettingsSource::Read;
    }
    settings.colorChange = false;
    settings.xpVideo = false;
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        return SettingsSource::Unavailable;  // there but unreadable: never replaced by defaults
    }
    // Published whole: a kill while it is made leaves no empty file read as defaults later.
    return platform::replaceFileContents(file, {kCreatedBytes.data(), kCreatedBytes.size()})
               ? SettingsSource::Created
               : SettingsSource::Unavailable;
}

// Needs an existing file and never creates one. The frame size at bytes 6 to 10 is not written, so
// a size edited by hand stays in the file.
bool writeSettingsOnExit(const std::filesystem::path& file, const QajSettings& settings) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return false;
    }
    // The bytes an in-place write of the fixed part and the folder would leave, published whole.
    auto bytes = platform::readFileContents(file);
    if (!bytes) {
        return false;
    }
    // Padding to 20 bytes makes the indexed writes below valid. Zeros in the size field are not
    // digits, so the next read ignores that size.
    if (bytes->size() < kSettingsFixedBytes) {
        bytes->resize(kSettingsFixedBytes, '\0');
    }
    std::string& b = *bytes;
    b[0] = '[';
    b[1] = settings.colorChange ? '1' : '0';
    b[11] = 'C';
    b[12] = settings.singleChannel ? '1' : '2';
    b[13] = 'X';
    b[14] = settings.xpVideo ? '1' : '0';
    // With no folder to store, the one already in the file stays.
    if (!settings.lastFolder.empty()) {
        // A folder of 10 bytes gives 20 + 10 + 1 = 31: the text fills bytes 20 to 29 and the zero
        // stands at 30. Remains of a longer old folder may follow, but the parser stops at that
        // zero.
        const std::size_t end = kSettingsFixedBytes + settings.lastFolder.size() + 1;
        if (b.size() < end) {
            b.resize(end);
        }
        b.replace(kSettingsFixedBytes, settings.lastFolder.size(), settings.lastFolder);
        b[end - 1] = '\0';
    }
    return platform::replaceFileContents(file, b);
}

}  // namespace qaj
