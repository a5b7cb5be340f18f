/*
 * Turns the text of a layers table into a set of units and two graphs, and answers questions about
 * paths and dependencies from them. Parsing lists all units first and only then resolves the named
 * dependencies, because a line may name a folder that is listed further down. The direct graph is
 * then closed into a transitive one. Permission checks read the closed graph, while the cycle
 * search detects a loop there and traces it through the direct one.
 */
#include "tools/layer_check/LayerRules.h"

#include <deque>
#include <sstream>
#include <stdexcept>

namespace layercheck {

namespace {

// The result is a view into the given text and must not outlive it. Stripping '\r' lets tables
// with CRLF line ends parse alike.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Compares whole folder names: "tools" holds "tools" and "tools/x", but not "toolset/x". The index
// is in range because a path that starts with the folder and differs in size must be longer.
bool holds(std::string_view folder, std::string_view path) {
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

LayerRules LayerRules::parse(std::string_view text) {
    LayerRules rules;
    std::map<std::string, std::vector<std::string>> named;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string_view content = trimmed(std::string_view(line).substr(0, line.find('#')));
        if (content.empty()) {
            continue;
        }
        const auto colon = content.find(':');
        const std::string unit(trimmed(content.substr(0, colon)));
        // The insert comes last, so a line without a colon or a name adds no unit; its failure
        // catches a folder listed twice.
        if (colon == std::string_view::npos || unit.empty() || !rules.units_.insert(unit).second) {
            throw std::runtime_error("layers table line " + std::to_string(number) +
                                     ": expected 'folder: folders...' once per folder");
        }
        // Nothing after the colon is valid: the unit is listed and has no dependencies.
        std::istringstream words{std::string(content.substr(colon + 1))};
        for (std::string word; words >> word;) {
            named[unit].push_back(word);
        }
    }
    for (const auto& [unit, dependencies] : named) {
        for (const auto& dependency : dependencies) {
            const auto units = rules.covered(dependency);
            if (units.empty()) {
                throw std::runtime_error("layers table: '" + unit + "' names '" + dependency +
                                         "', which holds no listed folder");
            }
            rules.direct_[unit].insert(units.begin(), units.end());
        }
    }
    rules.close();
    return rules;
}

// Matches units at or below the named folder, not above it. With "components/a" and "components/b"
// listed, "components" gives both; with only "platform" listed, "platform/media" gives nothing and
// parse() throws.
std::set<std::string> LayerRules::covered(const std::string& dependency) const {
    std::set<std::string> result;
    for (const auto& unit : units_) {
        if (holds(dependency, unit)) {
            result.insert(unit);
        }
    }
    return result;
}

// Walks the direct graph from each unit. A unit is expanded only on its first insertion, so the
// walk ends even on a cycle. The start is not inserted up front, so finding a unit in its own set
// means a cycle. The [] lookups also give each unit an entry in direct_, which cycle() relies on
// when it uses at().
void LayerRules::close() {
    for (const auto& unit : units_) {
        auto& reachable = allowed_[unit];
        std::vector<std::string> pending(direct_[unit].begin(), direct_[unit].end());
        while (!pending.empty()) {
            const std::string next = pending.back();
            pending.pop_back();
            if (reachable.insert(next).second) {
                pending.insert(pending.end(), direct_[next].begin(), direct_[next].end());
            }
        }
    }
}

std::optional<std::string> LayerRules::unitOf(std::string_view path) const {
    std::optional<std::string> best;
    for (const auto& unit : units_) {
        if (holds(unit, path) && (!best || unit.size() > best->size())) {
            best = unit;
        }
    }
    return best;
}

bool LayerRules::allows(const std::string& from, const std::string& to) const {
    if (from == to) {
        return true;
    }
    const auto found = allowed_.find(from);
    return found != allowed_.end() && found->second.contains(to);
}

std::vector<std::string> LayerRules::cycle() const {
    for (const auto& [unit, reachable] : allowed_) {
        if (!reachable.contains(unit)) {
            continue;
        }
        // The shortest way from the unit back to itself.
        std::map<std::string, std::string> cameFrom;
        // The start is left out of cameFrom, so that its entry appears only when the breadth-first
        // search comes back to it.
        std::deque<std::string> pending{unit};
        while (!pending.empty() && !cameFrom.contains(unit)) {
            const std::string at = pending.front();
            pending.pop_front();
            for (const auto& next : direct_.at(at)) {
                if (!cameFrom.contains(next)) {
                    cameFrom[next] = at;
                    pending.push_back(next);
                }
            }
        }
        // Built from the end backwards: for a -> b -> c -> a the steps give a, then c, b and a in
        // front, so "a b c a". A unit that depends on itself gives "a a".
        std::deque<std::string_view> path{unit};
        for (const std::string* at = &cameFrom.at(unit); *at != unit; at = &cameFrom.at(*at)) {
            path.push_front(*at);
        }
        path.push_front(unit);
        return {path.begin(), path.end()};
    }
    return {};
}

}  // namespace layercheck
