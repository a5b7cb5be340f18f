#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/engine/JobSettings.h"

namespace xevo {

// Container metadata (title, author, copyright, comment) from a job's tagText: RA and WMA
// carry their settings first, then title and artist, then copyright and comment when both are
// set. A field that is a single space is empty; empty fields give no entry.
std::vector<std::pair<std::string, std::string>> metadataFromTagText(TargetType type,
                                                                     std::string_view tagText);

}  // namespace xevo
