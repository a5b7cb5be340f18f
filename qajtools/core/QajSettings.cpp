#include "qajtools/core/QajSettings.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "qajtools/core/StdioFile.h"

namespace qaj {

namespace {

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
    const int width = (b[6] - '0') * 10 + (b[7] - '0');
    const int height = (b[9] - '0') * 10 + (b[10] - '0');
    if (width < 2 || height < 1) {
        return;
    }
    s.frameWidth = width & ~1;
    s.frameHeight = height;
}

}  // namespace

void parseSettingsBytes(std::span<const std::uint8_t> fixed, std::span<const std::uint8_t> tail,
                        QajSettings& settings) {
    if (fixed.size() >= 2 && fixed[0] == '[' && fixed[1] == '1') {
        settings.colorChange = true;
    }
    if (fixed.size() >= 11 && fixed[8] == 'x') {
        applyFrameSize(fixed, settings);
    }
    if (fixed.size() >= 13 && fixed[11] == 'C') {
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
        const std::size_t tailRead =
            fixedRead == fixed.size() ? std::fread(tail.data(), 1, tail.size(), in.get()) : 0;
        parseSettingsBytes({fixed.data(), fixedRead}, {tail.data(), tailRead}, settings);
        return SettingsSource::Read;
    }
    settings.colorChange = false;
    settings.xpVideo = false;
    auto out = openFile(file, "wb");
    if (!out) {
        return SettingsSource::Unavailable;
    }
    const bool written = std::fwrite(kCreatedBytes.data(), 1, kCreatedBytes.size(), out.get()) ==
                         kCreatedBytes.size();
    const bool closed = closeFile(out);
    return written && closed ? SettingsSource::Created : SettingsSource::Unavailable;
}

bool writeSettingsOnExit(const std::filesystem::path& file, const QajSettings& settings) {
    auto io = openFile(file, "r+b");
    if (!io) {
        return false;
    }
    std::array<char, kSettingsFixedBytes> fixed{};
    std::fread(fixed.data(), 1, fixed.size(), io.get());
    std::rewind(io.get());
    fixed[0] = '[';
    fixed[1] = settings.colorChange ? '1' : '0';
    fixed[11] = 'C';
    fixed[12] = settings.singleChannel ? '1' : '2';
    fixed[13] = 'X';
    fixed[14] = settings.xpVideo ? '1' : '0';
    bool ok = std::fwrite(fixed.data(), 1, fixed.size(), io.get()) == fixed.size();
    if (ok && !settings.lastFolder.empty()) {
        ok = std::fwrite(settings.lastFolder.c_str(), 1, settings.lastFolder.size() + 1,
                         io.get()) == settings.lastFolder.size() + 1;
    }
    return closeFile(io) && ok;
}

}  // namespace qaj
