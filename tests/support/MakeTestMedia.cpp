// The fixture test make_test_media: every file of the shared test media, made once per build
// before the cases that use it, as many at a time as this process has processors.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestMedia.h"

namespace {

int processorsWeMayUse() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(CPU_COUNT(&set), 1) : 1;
}

using Wave = std::vector<const testsupport::MediaRecipe*>;

// The files that read none of the table's, then those that do, so a reader finds its input
// made.
std::vector<Wave> inWaves() {
    std::vector<Wave> waves(2);
    for (const auto& recipe : testsupport::testMediaTable()) {
        const bool readsMedia =
            std::any_of(recipe.arguments.begin(), recipe.arguments.end(),
                        [](const std::string& argument) { return argument.starts_with('@'); });
        waves[readsMedia ? 1 : 0].push_back(&recipe);
    }
    return waves;
}

// Makes the wave's files, as many at a time as `makers`; false when one could not be made.
bool make(const Wave& wave, int makers) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex saying;  // the makers' error lines, one at a time
    const auto makeTheRest = [&] {
        for (std::size_t i = next++; i < wave.size(); i = next++) {
            try {
                testsupport::testMedia(wave[i]->name);
            } catch (const std::exception& e) {
                failed = true;
                const std::lock_guard lock(saying);
                std::cerr << e.what() << '\n';
            }
        }
    };
    std::vector<std::jthread> threads;
    for (int n = 0; n < makers; ++n) {
        threads.emplace_back(makeTheRest);
    }
    threads.clear();
    return !failed;
}

}  // namespace

int main() {
    bool made = true;
    for (const Wave& wave : inWaves()) {
        made = make(wave, processorsWeMayUse()) && made;
    }
    return made ? 0 : 1;
}
