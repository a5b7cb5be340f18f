#pragma once

#include <string>
#include <vector>

#include "tools/layer_check/IncludeScan.h"
#include "tools/layer_check/LayerRules.h"

namespace layercheck {

// Folders whose files include each other, found at one depth of the table's folders.
struct IncludeCycle {
    std::vector<std::string> folders;  // along the cycle, the first again at the end
    std::vector<Include> includes;     // one per step; the last closes the cycle
};

// The cycles the includes make among listed folders at each depth the table lists one: at
// depth 1 a unit counts as its listed top-level folder ("platform" for "platform/fs"), at depth
// 2 as its listed folder of at most two levels, and so on; a unit with no listed folder that
// shallow counts as itself. A table without cycles can still leave two listed folders whose
// units include each other, and a wrong-way include can close a cycle; both are found here.
std::vector<IncludeCycle> includeCycles(const LayerRules& rules,
                                        const std::vector<Include>& crossings);

}  // namespace layercheck
