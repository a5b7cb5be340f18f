#pragma once

namespace sonoxa {

// What the disk search collects: an existing file (not a folder) whose extension is one of
// the kinds the converter has always listed. path: UTF-8; null is refused.
bool IsSupportedAudioFile(const char* path);

}  // namespace sonoxa
