#pragma once

#include <filesystem>
#include <ostream>
#include <stop_token>

namespace qaj {
class ClipWizard;
}

namespace qaj::cli {

// The picture path of a clip: the video as the player shows it, 8 pictures a second from the
// wizard's start time, each cropped by the wizard's margins and appended to its frame file.
// The wizard must have begun its capture; it is this path's alone until the path returns.
// Throws on failure, PathStopped when `stop` is requested.
void captureClipPictures(ClipWizard& wizard, const std::filesystem::path& video,
                         std::stop_token stop, std::ostream& out);

}  // namespace qaj::cli
