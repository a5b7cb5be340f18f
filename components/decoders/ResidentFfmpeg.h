#pragma once

namespace decoders {

// Keeps FFmpeg and the libraries it pulls in loaded once a decoder library is. Some of them
// (libgcrypt through the network protocols) allocate at load and free nothing when unloaded,
// so unloading a plug-in must not take them along.
void keepFfmpegResident();

}  // namespace decoders
