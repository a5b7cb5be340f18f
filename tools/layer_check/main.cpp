// layer_check ROOT TABLE: fails when an include of the repository at ROOT runs against the
// folders' layers in TABLE, or when listed folders include each other, naming the file and
// line; prints the graph of folders it found.
#include <iostream>
#include <stdexcept>

#include "platform/fs/FileContents.h"
#include "tools/layer_check/IncludeCycles.h"
#include "tools/layer_check/IncludeScan.h"
#include "tools/layer_check/LayerRules.h"

// Exit status 0 means that no include broke the rules and no cycle was found, 1 that one was, and
// 2 a wrong call or an exception. The graph goes to standard output and complaints to standard
// error.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: layer_check ROOT TABLE\n";
        return 2;
    }
    try {
        const auto table = platform::readFileContents(argv[2]);
        // An empty table counts as unreadable; the throw lands in the handler below, which returns
        // 2.
        if (!table || table->empty()) {
            throw std::runtime_error(std::string("cannot read ") + argv[2]);
        }
        const auto rules = layercheck::LayerRules::parse(*table);
        // A cycle in the table itself ends the run before a source is scanned.
        if (const auto cycle = rules.cycle(); !cycle.empty()) {
            std::cerr << "layer_check: the table's folders depend on each other in a cycle:";
            for (const auto& unit : cycle) {
                std::cerr << ' ' << unit;
            }
            std::cerr << '\n';
            return 1;
        }
        const auto result = layercheck::scanIncludes(argv[1], rules);
        for (const auto& [from, tos] : result.edges) {
            for (const auto& to : tos) {
                std::cout << from << " -> " << to << '\n';
            }
        }
        for (const auto& v : result.violations) {
            std::cerr << v.file << ':' << v.line << ": includes \"" << v.included
                      << "\": " << v.fromUnit << " may not depend on " << v.toUnit << '\n';
        }
        // Takes all crossings, since allowed ones can close a cycle too: with a, b and their
        // subfolders listed, a/x including b/y and b/z including a/w make no cycle of units, but
        // at depth 1 they give a -> b -> a.
        const auto cycles = layercheck::includeCycles(rules, result.crossings);
        for (const auto& cycle : cycles) {
            std::cerr << "layer_check: folders include each other:";
            for (const auto& folder : cycle.folders) {
                std::cerr << ' ' << folder;
            }
            std::cerr << '\n';
            for (const auto& v : cycle.includes) {
                std::cerr << "  " << v.file << ':' << v.line << ": includes \"" << v.included
                          << "\"\n";
            }
        }
        return result.violations.empty() && cycles.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "layer_check: " << e.what() << '\n';
        return 2;
    }
}
