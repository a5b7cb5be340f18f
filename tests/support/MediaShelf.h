#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// One file of the media the tests share, and how the ffmpeg tool makes it.
struct MediaRecipe {
    std::string name;  // the file's name, extension included; unique in its table
    // The ffmpeg tool's arguments; the output file is added. "@other" stands for the table's
    // file `other`, made first, so what the tool makes of shared media is shared too.
    std::vector<std::string> arguments;
};

// The files of a table of recipes in a folder, each made when first asked for: at
// folder/<fingerprint of its recipe>/<name>, so a changed recipe never finds the file of the
// old one. Made whole under a name of its own and then linked into place, so processes asking
// at once never read half a file, and all read the one made first. Any thread may ask.
class MediaShelf {
  public:
    // Throws std::logic_error when the table names a file twice.
    MediaShelf(std::filesystem::path folder, const std::vector<MediaRecipe>& table);

    // The file `name`, made first when missing. Throws std::runtime_error when the table has
    // no such file or the tool fails.
    std::filesystem::path file(const std::string& name) const;

  private:
    const MediaRecipe& recipeNamed(const std::string& name) const;
    std::string fingerprintOf(const MediaRecipe& recipe) const;
    void make(const MediaRecipe& recipe, const std::filesystem::path& target) const;

    std::filesystem::path folder_;
    std::map<std::string, const MediaRecipe*> byName_;  // into the caller's table
    mutable std::once_flag swept_;                      // killed makers' folders, once
};

}  // namespace testsupport
