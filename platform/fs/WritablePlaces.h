#pragma once

#include <filesystem>

namespace platform {

// Whether the user may write in `folder`: its permission bits grant it to the effective user
// and the system agrees (read-only mounts, access lists). Root's right to write anywhere does
// not count, so a folder installed read-only stays so whoever runs the program.
bool folderWritable(const std::filesystem::path& folder);

// A settings file the programs keep beside themselves at `installed`. Where its folder exists
// and the user cannot write in it (a system install), the per-user `userCopy` stands in, made
// from the installed file the first time it is asked for. Returns the file to read and write.
std::filesystem::path settingsFileFor(const std::filesystem::path& installed,
                                      const std::filesystem::path& userCopy);

// A folder the programs make beside themselves at `installed`, or `userFolder` under the same
// rule.
std::filesystem::path folderFor(const std::filesystem::path& installed,
                                const std::filesystem::path& userFolder);

// The installed programs' own: QAJTools.ini of the clip maker in `appFolder`, and sonoxa.ini
// and the fallback output folder of the converter in `converterFolder`; the per-user ones live
// under $XDG_CONFIG_HOME and $XDG_DATA_HOME.
std::filesystem::path clipMakerSettingsFile(const std::filesystem::path& appFolder);
std::filesystem::path converterSettingsFile(const std::filesystem::path& converterFolder);
std::filesystem::path fallbackOutputFolder(const std::filesystem::path& converterFolder);

}  // namespace platform
