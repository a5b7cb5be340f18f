/*
 * Keeps two constant tables from keys to window commands, handed out as spans that stay valid for
 * the whole run, and looks up typed text in the second.
 */
#include "sonoxa/window/Accelerators.h"

#include <array>
#include <cstring>

#include "common/abi/CommandIds.h"

namespace sonoxa {

namespace {

constexpr std::array kAccelerators{
    Accelerator{"Alt+A", 40007},
    Accelerator{"Ctrl+H", 40008},
    Accelerator{"Ctrl+I", 40005},
    Accelerator{"Ctrl+L", 40004},
    Accelerator{"Ctrl+O", cmd::kOptions},
    Accelerator{"Ctrl+P", cmd::kPlayPause},
    Accelerator{"Ctrl+S", cmd::kStop},
    Accelerator{"Alt+S", 40006},
    Accelerator{"Ctrl+U", cmd::kOpenList},
    Accelerator{"Ctrl+Del", cmd::kSound},
    Accelerator{"Ctrl+Down", cmd::kNext},
    Accelerator{"Ctrl+PgDown", cmd::kSeekBack},
    Accelerator{"Ctrl+PgUp", cmd::kSeekForward},
    Accelerator{"Ctrl+Up", cmd::kPrevious},
};

// Each character appears once, so the order of the entries does not matter to the lookup.
constexpr std::array kTyped{
    TypedAccelerator{'+', 51004},
    TypedAccelerator{'-', 51003},
    TypedAccelerator{'/', cmd::kContinuePlay},
};

}  // namespace

std::span<const Accelerator> accelerators() {
    return kAccelerators;
}

std::span<const TypedAccelerator> typedAccelerators() {
    return kTyped;
}

int typedAcceleratorCommand(const char* text) {
    // strlen counts bytes, so null, empty text, "++" and a character of several UTF-8 bytes all
    // give 0, meaning no command.
    if (text == nullptr || std::strlen(text) != 1) {
        return 0;
    }
    for (const auto& typed : kTyped) {
        if (typed.character == text[0]) {
            return typed.command;
        }
    }
    return 0;
}

}  // namespace sonoxa
