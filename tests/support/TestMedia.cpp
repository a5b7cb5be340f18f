/*
 * Looks up shared test media on one MediaShelf, created at the first request and kept for later
 * ones, and makes copies that get owner write permission, since the source may lack it.
 */
#include "tests/support/TestMedia.h"

namespace testsupport {

namespace fs = std::filesystem;

fs::path testMedia(const std::string& name) {
    static const MediaShelf shelf(TEST_MEDIA_DIR, testMediaTable());
    return shelf.file(name);
}

fs::path copyOfTestMedia(const std::string& name, const fs::path& folder, const std::string& as) {
    const fs::path copy = folder / (as.empty() ? name : as);
    fs::create_directories(copy.parent_path());
    fs::copy_file(testMedia(name), copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    return copy;
}

}  // namespace testsupport
