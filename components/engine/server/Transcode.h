#pragma once

#include <cstdio>

#include "components/engine/JobSettings.h"

namespace xevo {

// Converts the job's source into its target, printing "progress N" lines (whole percent,
// when it changes and the duration is known) to `progress`. Returns only once the target is
// complete and closed, and verified when the job asks; throws platform::media::MediaError with a
// sentence for the user.
void transcode(const JobSettings& job, std::FILE* progress);

}  // namespace xevo
