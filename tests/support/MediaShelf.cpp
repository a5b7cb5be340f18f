#include "tests/support/MediaShelf.h"

#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/fs/RunFolder.h"
#include "tests/support/MediaFixtures.h"

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// A maker writes in a run folder of its own; a killed maker's folder is swept by the next.
constexpr platform::RunFolderKind kMaking{".making-", "lock"};

// FNV-1a over the text and a separator, so ("ab", "c") and ("a", "bc") differ.
std::uint64_t mixed(std::uint64_t hash, const std::string& text) {
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * kPrime;
    }
    return (hash ^ 0xffU) * kPrime;
}

std::string hexOf(std::uint64_t value) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (char& digit : text) {
        digit = kDigits[value >> 60];
        value <<= 4;
    }
    return text;
}

bool namesMedia(const std::string& argument) {
    return argument.starts_with('@');
}

}  // namespace

MediaShelf::MediaShelf(fs::path folder, const std::vector<MediaRecipe>& table)
    : folder_(std::move(folder)) {
    for (const MediaRecipe& recipe : table) {
        if (!byName_.emplace(recipe.name, &recipe).second) {
            throw std::logic_error("the test media table names " + recipe.name + " twice");
        }
    }
}

const MediaRecipe& MediaShelf::recipeNamed(const std::string& name) const {
    const auto found = byName_.find(name);
    if (found == byName_.end()) {
        throw std::runtime_error("the test media table has no " + name);
    }
    return *found->second;
}

// What the recipe says, and what the recipes of the files it reads say.
std::string MediaShelf::fingerprintOf(const MediaRecipe& recipe) const {
    std::uint64_t hash = mixed(0xcbf29ce484222325ULL, recipe.name);
    for (const std::string& argument : recipe.arguments) {
        hash = mixed(hash, namesMedia(argument)
                               ? argument + '=' + fingerprintOf(recipeNamed(argument.substr(1)))
                               : argument);
    }
    return hexOf(hash);
}

fs::path MediaShelf::file(const std::string& name) const {
    const MediaRecipe& recipe = recipeNamed(name);
    const fs::path target = folder_ / fingerprintOf(recipe) / recipe.name;
    if (!fs::exists(target)) {
        make(recipe, target);
    }
    return target;
}

// Linked, not renamed, into place: of two makers the first to finish wins, so a file made
// from noise never changes under a case that has read it once.
void MediaShelf::make(const MediaRecipe& recipe, const fs::path& target) const {
    std::vector<std::string> arguments;
    for (const std::string& argument : recipe.arguments) {
        arguments.push_back(namesMedia(argument) ? file(argument.substr(1)).string() : argument);
    }
    fs::create_directories(target.parent_path());
    std::call_once(swept_, [this] { platform::removeAbandonedRunFolders(folder_, kMaking); });
    platform::RunFolder run = platform::makeRunFolder(folder_, kMaking);
    const fs::path made = run.path / recipe.name;
    arguments.push_back(made.string());
    const bool madeWhole = runFfmpeg(arguments);
    std::error_code published;
    if (madeWhole) {
        fs::permissions(made,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                        published);
    }
    if (madeWhole && !published) {
        fs::create_hard_link(made, target, published);
    }
    platform::removeRunFolder(run);
    if (!madeWhole) {
        throw std::runtime_error("the ffmpeg tool could not make " + recipe.name);
    }
    if (published && published != std::errc::file_exists) {
        throw std::runtime_error("cannot publish " + target.string() + ": " + published.message());
    }
}

}  // namespace testsupport
