#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Runs the ffmpeg command-line tool (the peer we check our formats against) with these
// arguments; the test fails through the returned false when it does not exit 0.
bool runFfmpeg(const std::vector<std::string>& arguments);

// Folder of the staged application (QAJTools, wav2mp3/Tools2, Dav2idi/ ...).
std::filesystem::path appFolder();
// The repository the tests were built from.
std::filesystem::path sourceFolder();
// The converter's settings as the package ships them, whatever runs of the staged programs
// wrote into the staged copy.
std::filesystem::path shippedConverterSettings();

// A private copy of the staged application folder's `subfolder` inside `destination` (hard
// links where the file system allows), for programs that write their first-run state beside
// themselves; the staged folder stays as the build made it, and what earlier runs of the staged
// programs left in it is not copied. Returns the copy.
std::filesystem::path copyOfAppFolder(const std::filesystem::path& subfolder,
                                      const std::filesystem::path& destination);

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& file);
void writeFileBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace testsupport
