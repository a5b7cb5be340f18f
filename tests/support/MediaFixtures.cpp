/*
 * Runs ffmpeg, finds the staged application and the source tree through folders fixed at compile
 * time, and copies, reads and writes files for tests. copyOfAppFolder links or copies a staged
 * folder, then has restoreShippedState put the settings from the source tree in place before it
 * returns the copy.
 */
#include "tests/support/MediaFixtures.h"

#include <fstream>
#include <iterator>

#include "platform/process/Process.h"

namespace testsupport {

bool runFfmpeg(const std::vector<std::string>& arguments) {
    // Without -nostdin ffmpeg could read the test's terminal; -y lets it replace an output that
    // exists.
    std::vector<std::string> args{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return platform::runAndWait({"/usr/bin/ffmpeg", args, {}}) == 0;
}

std::filesystem::path appFolder() {
    return TEST_APP_DIR;
}

std::filesystem::path sourceFolder() {
    return TEST_SOURCE_DIR;
}

std::filesystem::path shippedConverterSettings() {
    return sourceFolder() / "sonoxa" / "res" / "sonoxa.ini";
}

namespace {

// What running the staged programs writes beside them (a first start's settings, the fallback
// output folder) is put back as the build made it, so no test depends on what ran before.
void restoreShippedState(const std::filesystem::path& copy) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (const fs::path& folder : {copy, copy / "Dav2idi"}) {
        fs::remove(folder / "QAJTools.ini", ignored);
        fs::remove_all(folder / "My Musilc", ignored);
        if (fs::exists(folder / "sonoxa.ini")) {
            // The copy's file may be a hard link to the staged one, so its name is removed first;
            // writing into it would change the staged file too.
            fs::remove(folder / "sonoxa.ini");
            fs::copy_file(shippedConverterSettings(), folder / "sonoxa.ini");
        }
    }
}

}  // namespace

std::filesystem::path copyOfAppFolder(const std::filesystem::path& subfolder,
                                      const std::filesystem::path& destination) {
    namespace fs = std::filesystem;
    const fs::path copy = destination / subfolder;
    fs::create_directories(copy);
    std::error_code linked;
    fs::copy(appFolder() / subfolder, copy,
             fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
    // Linking fails across file systems, for one. It may have left part of the tree, on which the
    // plain copy would throw, so the copy starts again from an empty folder.
    if (linked) {
        fs::remove_all(copy);
        fs::create_directories(copy);
        fs::copy(appFolder() / subfolder, copy, fs::copy_options::recursive);
    }
    restoreShippedState(copy);
    return copy;
}

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
