/*
 * Walks a repository for C and C++ sources and holds their quoted includes against the table of
 * layers. The walk gathers the paths and sorts them before a file is opened; then each is read
 * line by line, and the same unit lookup is applied to the file and to what it includes. One
 * ScanResult is handed from file to file and only added to, so its lists keep the sorted order.
 */
#include "tools/layer_check/IncludeScan.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace layercheck {

namespace {

namespace fs = std::filesystem;

bool isSource(const fs::path& file) {
    static const std::set<std::string> kExtensions{".h", ".hpp", ".c", ".cc", ".cpp"};
    // The comparison is exact, dot and case included.
    return kExtensions.contains(file.extension().string());
}

bool skipped(const fs::path& folder) {
    const std::string name = folder.filename().string();
    return name.starts_with('.') || name == "build";
}

void scanFile(const fs::path& root, const fs::path& file, const LayerRules& rules,
              ScanResult& result) {
    const std::string relative = file.lexically_relative(root).generic_string();
    const auto fromUnit = rules.unitOf(relative);
    if (!fromUnit) {
        result.unplaced.push_back(relative);
        return;
    }
    // Group 1 is the path between the quotes; an include in angle brackets does not match.
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, kInclude)) {
            continue;
        }
        const std::string included = match[1].str();
        const auto toUnit = rules.unitOf(included);
        if (!toUnit) {
            continue;  // outside the listed folders: a library's or a generated header
        }
        // Folders may include themselves, so no edge from a unit to itself is recorded.
        if (*toUnit == *fromUnit) {
            continue;
        }
        const Include include{relative, number, included, *fromUnit, *toUnit};
        result.edges[*fromUnit].insert(*toUnit);
        result.crossings.push_back(include);
        if (!rules.allows(*fromUnit, *toUnit)) {
            result.violations.push_back(include);
        }
    }
}

}  // namespace

ScanResult scanIncludes(const fs::path& root, const LayerRules& rules) {
    ScanResult result;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->is_directory() && skipped(it->path())) {
            // This stops only the descent; the loop goes on with the next entry beside the folder.
            it.disable_recursion_pending();
        } else if (it->is_regular_file() && isSource(it->path())) {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no specified order, so sorting keeps reports the same between runs.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        scanFile(root, file, rules, result);
    }
    return result;
}

}  // namespace layercheck
