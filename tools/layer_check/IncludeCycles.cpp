/*
 * Finds folders that include each other, looking at the tree once for every depth at which the
 * table lists a folder. For each depth, includeCycles shortens both ends of every crossing with
 * folderAt, gathers them as Steps, and has cycleThrough search those for a way back to each
 * starting folder. Steps only points into the caller's crossings, while the cycles returned hold
 * copies.
 */
#include "tools/layer_check/IncludeCycles.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string_view>

namespace layercheck {

namespace {

// folder -> folder it includes -> the first include that does it
using Steps = std::map<std::string, std::map<std::string, const Include*>>;

// Counts path parts: `base` is 1, `base/fs` is 2.
std::size_t depthOf(std::string_view folder) {
    return static_cast<std::size_t>(std::count(folder.begin(), folder.end(), '/')) + 1;
}

// Cuts `unit` to its first `depth` parts and takes the listed folder that holds the result.
// `app/ui` at depth 1 becomes `app` if the table lists it, and stays `app/ui` if no listed folder
// fits. A unit with fewer parts is kept whole.
std::string folderAt(const LayerRules& rules, const std::string& unit, std::size_t depth) {
    std::size_t end = unit.find('/');
    for (std::size_t level = 1; level < depth && end != std::string::npos; ++level) {
        end = unit.find('/', end + 1);
    }
    return rules.unitOf(std::string_view(unit).substr(0, end)).value_or(unit);
}

// The shortest way from `start` back to itself; empty when there is none.
IncludeCycle cycleThrough(const Steps& steps, const std::string& start) {
    // For each folder reached, the folder before it and the include that led there. `start` is not
    // entered beforehand, so its appearance means that a way back was found.
    std::map<std::string, std::pair<std::string, const Include*>> cameBy;
    std::deque<std::string> pending{start};
    while (!pending.empty() && !cameBy.contains(start)) {
        const auto found = steps.find(pending.front());
        pending.pop_front();
        if (found == steps.end()) {
            continue;
        }
        for (const auto& [next, include] : found->second) {
            // Only the first arrival counts. Going breadth first, that is a shortest way, and no
            // folder is queued twice.
            if (cameBy.try_emplace(next, found->first, include).second) {
                pending.push_back(next);
            }
        }
    }
    IncludeCycle cycle;
    if (!cameBy.contains(start)) {
        return cycle;
    }
    std::string at = start;
    // Walks back from the end, testing last because `at` begins as `start`. For app, kit, app it
    // collects app and kit, adds app, and then reverses the lists.
    do {
        const auto& [previous, include] = cameBy.at(at);
        cycle.folders.push_back(at);
        cycle.includes.push_back(*include);
        at = previous;
    } while (at != start);
    cycle.folders.push_back(start);
    std::reverse(cycle.folders.begin(), cycle.folders.end());
    std::reverse(cycle.includes.begin(), cycle.includes.end());
    return cycle;
}

}  // namespace

std::vector<IncludeCycle> includeCycles(const LayerRules& rules,
                                        const std::vector<Include>& crossings) {
    std::set<std::size_t> depths;
    for (const auto& unit : rules.units()) {
        depths.insert(depthOf(unit));
    }
    std::vector<IncludeCycle> cycles;
    std::set<std::vector<std::string>> seen;  // a cycle of deep folders shows at every depth
    for (const std::size_t depth : depths) {
        Steps steps;
        for (const auto& include : crossings) {
            const std::string from = folderAt(rules, include.fromUnit, depth);
            const std::string to = folderAt(rules, include.toUnit, depth);
            // Ends that shorten to the same folder are an include within it, not a step.
            if (from != to) {
                // Keeps the first include in the order of `crossings` as the one to name.
                steps[from].try_emplace(to, &include);
            }
        }
        std::set<std::string> onCycle;
        for (const auto& step : steps) {
            // A folder already on a cycle at this depth starts no search, or the ring a, b, a
            // would come up again as b, a, b.
            if (onCycle.contains(step.first)) {
                continue;
            }
            IncludeCycle cycle = cycleThrough(steps, step.first);
            if (cycle.includes.empty()) {
                continue;
            }
            onCycle.insert(cycle.folders.begin(), cycle.folders.end());
            if (seen.insert(cycle.folders).second) {
                cycles.push_back(std::move(cycle));
            }
        }
    }
    return cycles;
}

}  // namespace layercheck
