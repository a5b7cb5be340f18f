/*
 * Settles where the report and the album go before either is written. The wanted paths are made
 * absolute and checked together with the songs and targets for clashes, and then each is placed by
 * the rule for existing files. The set of taken names is built at the first rename and shared by
 * both placements. The report is placed first, so the album has to give way to the report's new
 * name.
 */
#include "sonoxa/app/BatchSideOutputs.h"

#include <optional>
#include <system_error>

#include "platform/fs/FileIdentities.h"

namespace sonoxa {

namespace fs = std::filesystem;

namespace {

bool somethingAt(const fs::path& path) {
    std::error_code error;
    // The link itself is looked at, not what it points to, so a dangling link counts as something
    // there.
    return fs::exists(fs::symlink_status(path, error));
}

// Tries "report (2).json", then "report (3).json" and so on. The disk alone cannot decide, since
// targets still to be written are not there yet. Just the last extension is split off: "a.tar.gz"
// becomes "a.tar (2).gz".
fs::path nextFreeName(const fs::path& wanted, const platform::FileIdentities& taken) {
    const fs::path folder = wanted.parent_path();
    const std::string stem = wanted.stem().string();
    const std::string extension = wanted.extension().string();
    for (int copy = 2;; ++copy) {
        fs::path candidate = folder / (stem + " (" + std::to_string(copy) + ")" + extension);
        if (!somethingAt(candidate) && !taken.contains(candidate)) {
            return candidate;
        }
    }
}

}  // namespace

std::variant<SideOutputs, std::string> placeSideOutputs(const std::optional<std::string>& report,
                                                        const std::optional<std::string>& album,
                                                        ExistingTarget existing,
                                                        std::span<const fs::path> songs,
                                                        const std::vector<std::string>& targets) {
    std::vector<fs::path> outputs;
    for (const auto& target : targets) {
        // An empty text stands for a song without a target and names no file that could clash.
        if (!target.empty()) {
            outputs.emplace_back(target);
        }
    }
    const auto asked = [](const std::optional<std::string>& where) -> std::optional<fs::path> {
        if (!where || *where == "-") {
            return std::nullopt;
        }
        // Makes different spellings equal: from /m, both "r.json" and "x/../r.json" become
        // /m/r.json. Links are not resolved by this step.
        return fs::absolute(*where).lexically_normal();
    };
    const auto reportPath = asked(report);
    const auto albumPath = asked(album);
    for (const auto& side : {reportPath, albumPath}) {
        if (side) {
            outputs.push_back(*side);
        }
    }
    // Checked on the names as wanted, before any rename, so a clash refuses the run even when
    // `existing` would have led to another name.
    if (auto clash = platform::outputClash(songs, outputs)) {
        return *clash;
    }

    // Only a rename needs the names taken; a batch of 10 000 songs would stat them all again.
    std::optional<platform::FileIdentities> taken;
    // `outputs` already holds both wanted side paths, so neither file can be renamed onto the
    // other's name.
    const auto takenNames = [&]() -> platform::FileIdentities& {
        if (!taken) {
            taken.emplace();
            for (const auto& file : outputs) {
                taken->add(file);
            }
            for (const auto& song : songs) {
                taken->add(song);
            }
        }
        return *taken;
    };
    const auto place = [&](const std::optional<fs::path>& wanted) -> std::optional<SideOutput> {
        if (!wanted) {
            return std::nullopt;
        }
        if (!somethingAt(*wanted) || existing == ExistingTarget::Replace) {
            return SideOutput{*wanted, false};
        }
        if (existing == ExistingTarget::Skip) {
            return SideOutput{*wanted, true};
        }
        SideOutput renamed{nextFreeName(*wanted, takenNames()), false};
        // The new name is not on disk yet, so this entry is what keeps the next placement away
        // from it.
        takenNames().add(renamed.path);
        return renamed;
    };
    SideOutputs placed;
    placed.report = place(reportPath);
    placed.album = place(albumPath);
    return placed;
}

}  // namespace sonoxa
