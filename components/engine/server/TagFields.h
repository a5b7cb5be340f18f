#pragma once

#include <string_view>

#include "common/tags/SongTags.h"
#include "components/engine/JobSettings.h"

namespace xevo {

// The song properties of the converter's row that a job's tagText carries: RA its two settings
// first, every other target one, then title and artist, then copyright and comment when both
// are set. A field that is a single space is empty.
tags::SongTags rowTextsFromTagText(TargetType type, std::string_view tagText);

// The source's tags with the row's texts put over them. A row text that begins the source's
// longer one is the source's cut to ID3v1's 30 bytes, not an edit, and the whole one stays.
tags::SongTags withRowTexts(tags::SongTags source, const tags::SongTags& row);

}  // namespace xevo
