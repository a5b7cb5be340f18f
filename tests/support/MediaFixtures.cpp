#include "tests/support/MediaFixtures.h"

#include <fstream>
#include <iterator>

#include "platform/process/Process.h"

namespace testsupport {

bool runFfmpeg(const std::vector<std::string>& arguments) {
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

std::filesystem::path copyOfAppFolder(const std::filesystem::path& subfolder,
                                      const std::filesystem::path& destination) {
    namespace fs = std::filesystem;
    const fs::path copy = destination / subfolder;
    fs::create_directories(copy);
    std::error_code linked;
    fs::copy(appFolder() / subfolder, copy,
             fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
    if (linked) {
        fs::remove_all(copy);
        fs::create_directories(copy);
        fs::copy(appFolder() / subfolder, copy, fs::copy_options::recursive);
    }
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
