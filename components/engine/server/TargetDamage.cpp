/*
 * Reads a kind and a percent from the environment, turns the percent into a byte offset in the
 * file, and inverts the byte there or cuts the file at it. The variable is read anew on each call,
 * so no state is kept.
 */
#include "components/engine/server/TargetDamage.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

namespace xevo {

namespace {

struct Damage {
    std::string_view kind;  // "flip" or "cut"
    int percent = 0;
};

std::optional<Damage> askedDamage() {
    const char* asked = std::getenv(kTargetDamageVariable);
    const std::string_view text = asked != nullptr ? asked : "";
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    Damage damage{text.substr(0, colon)};
    const auto* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data() + colon + 1, end, damage.percent);
    // The number must fill the rest of the text: "cut:50" is taken, "cut:50%" is refused.
    if (parsed.ec != std::errc{} || parsed.ptr != end || damage.percent < 0 ||
        damage.percent >= 100) {
        return std::nullopt;
    }
    return damage;
}

void flipByte(const std::string& file, std::uintmax_t at) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekg(static_cast<std::streamoff>(at));
    const int byte = stream.get();
    // A file stream needs a seek between a read and a write, and the read moved past the byte.
    stream.seekp(static_cast<std::streamoff>(at));
    stream.put(static_cast<char>(~byte));
}

}  // namespace

void damageTargetWhenTestsAsk(const std::string& file) {
    const auto damage = askedDamage();
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (!damage || error || size == 0) {
        return;
    }
    // Stays inside the file, as the percent is below 100 and the size above 0: 1000 bytes at 25
    // give 250.
    const auto at = size * static_cast<std::uintmax_t>(damage->percent) / 100;
    if (damage->kind == "flip") {
        flipByte(file, at);
    } else if (damage->kind == "cut") {
        std::filesystem::resize_file(file, at, error);
    }
}

}  // namespace xevo
