#pragma once

#include <span>

namespace sonoxa {

// The window's working keys: a key sequence in Qt's portable text and its command.
struct Accelerator {
    const char* keys;
    int command;
};
std::span<const Accelerator> accelerators();

// The keys matched on the character they type, whatever keys typed it.
struct TypedAccelerator {
    char character;
    int command;
};
std::span<const TypedAccelerator> typedAccelerators();
// The command of a typed text, or 0.
int typedAcceleratorCommand(const char* text);

}  // namespace sonoxa
