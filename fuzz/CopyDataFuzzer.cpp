#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/ipc/CopyData.h"

// Whatever another process writes to the converter's socket, in two pieces cut where the first
// byte says.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span bytes(data + 1, size - 1);
    const std::size_t cut = bytes.empty() ? 0 : data[0] % bytes.size();
    platform::CopyDataReader reader;
    reader.feed(bytes.first(cut));
    reader.feed(bytes.subspan(cut));
    std::size_t carried = 0;
    while (const auto message = reader.next()) {
        // A text ends at its NUL, and every byte of it came in.
        if (message->text.find('\0') != std::string::npos) {
            __builtin_trap();
        }
        carried += message->text.size() + 13;
    }
    if (carried > bytes.size()) {
        __builtin_trap();
    }
    return 0;
}
