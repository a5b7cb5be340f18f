#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/layer_check/LayerRules.h"

namespace layercheck {

// One `#include "..."` between two listed folders.
struct Include {
    std::string file;  // relative to the repository
    int line = 0;
    std::string included;
    std::string fromUnit;
    std::string toUnit;
};

struct ScanResult {
    std::vector<Include> violations;
    // Every include from one unit into another, in the order of the files and their lines.
    std::vector<Include> crossings;
    // Every dependency between units that an include makes: unit -> units it includes.
    std::map<std::string, std::set<std::string>> edges;
    // Files under no listed folder; they are not checked.
    std::vector<std::string> unplaced;
};

// Reads every `#include "..."` of the C and C++ sources under the listed folders of `root`
// (paths in includes are relative to the repository) and holds each against the rules.
// `build` and hidden folders are skipped.
ScanResult scanIncludes(const std::filesystem::path& root, const LayerRules& rules);

}  // namespace layercheck
