#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "sonoxa/skin/CursorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto cursor = sonoxa::decodeCursor(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // A cursor is a picture or nothing, never half of one.
    if (cursor.isNull() && (cursor.hotspot.x() != 0 || cursor.hotspot.y() != 0)) {
        __builtin_trap();
    }
    return 0;
}
