#pragma once

#include "sonoxa/abi/AudioPluginDesc.h"

namespace output {

// The output operations over the process's one OutputStream (ALSA, else the null output): what
// Plonka.so hands out, and what a player with its output built in uses directly.
const AudioPluginDesc& outputDescriptor();

}  // namespace output
