#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace layercheck {

// The table of layers.txt: folders ("units") and the folders each may include.
class LayerRules {
  public:
    // Throws std::runtime_error naming the line of a malformed table or a dependency that
    // names no listed folder.
    static LayerRules parse(std::string_view text);

    // The longest listed folder holding `path` (relative to the repository, '/'-separated).
    std::optional<std::string> unitOf(std::string_view path) const;
    // Whether files of unit `from` may include files of unit `to`.
    bool allows(const std::string& from, const std::string& to) const;
    // A cycle among the allowed dependencies, as the units along it; empty when there is none.
    std::vector<std::string> cycle() const;

    const std::set<std::string>& units() const { return units_; }

  private:
    std::set<std::string> covered(const std::string& dependency) const;
    void close();

    std::set<std::string> units_;
    std::map<std::string, std::set<std::string>> direct_;   // unit -> units it names
    std::map<std::string, std::set<std::string>> allowed_;  // unit -> units reachable
};

}  // namespace layercheck
