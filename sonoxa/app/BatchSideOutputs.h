#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "sonoxa/settings/Preferences.h"

namespace sonoxa {

// Where a file the batch writes beside its targets (the report, the album) goes.
struct SideOutput {
    std::filesystem::path path;
    bool keepExisting = false;  // a file is there and `--existing skip` keeps it: write nothing
};

struct SideOutputs {
    std::optional<SideOutput> report;  // none asked for, or standard output
    std::optional<SideOutput> album;
};

// Decided before a song is converted. The report and the album may name neither a song of the
// batch nor a target nor each other, however spelled: the reason then, which refuses the run.
// Some other file at the name is replaced, kept or passed over for "name (2).ext" as
// `existing` says of targets.
std::variant<SideOutputs, std::string> placeSideOutputs(
    const std::optional<std::string>& report, const std::optional<std::string>& album,
    ExistingTarget existing, std::span<const std::filesystem::path> songs,
    const std::vector<std::string>& targets);

}  // namespace sonoxa
