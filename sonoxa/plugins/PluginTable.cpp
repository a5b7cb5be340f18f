/*
 * Builds the table of decoders by loading each library in the plug-in folder and asking it for its
 * descriptor. Decoders become rows and contribute their filter text; the dialog filter is
 * assembled once the rows are complete. Lookups then scan the rows in file name order, so the
 * first library declaring an extension serves it.
 */
#include "sonoxa/plugins/PluginTable.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "platform/fs/InstalledLayout.h"
#include "platform/text/AsciiText.h"
#include "sonoxa/plugins/PluginFilterText.h"

namespace sonoxa {

namespace {

// The old system took the libraries in the order its directory search returned them; sorting
// by name gives the same "first one found serves" rule a stable order here.
std::vector<std::filesystem::path> libraryFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // The match is exact: "a.so.1" has the extension ".1" and is left out. A folder that
        // cannot be read gives an empty list.
        if (it->path().extension() == ".so") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int PluginTable::EnumeratePlugins(const std::filesystem::path& folderOfModule) {
    std::string descriptions;
    for (const auto& file : libraryFiles(folderOfModule / platform::layout::kPluginFolder)) {
        // Only decoders count towards the limit; libraries passed over do not.
        if (rows_.size() == kMaxRows) {
            break;
        }
        load(file, descriptions);
    }
    buildFilter(descriptions);
    return static_cast<int>(rows_.size());
}

void PluginTable::load(const std::filesystem::path& file, std::string& descriptions) {
    platform::DynamicLibrary library(file);
    const auto entry = library.symbol<GetRudaZevizFunction>("GetRudaZeviz");
    const AudioPluginDesc* descriptor = entry != nullptr ? entry() : nullptr;
    if (descriptor == nullptr) {
        return;
    }
    if ((descriptor->flags & AUDIO_PLUGIN_DECODER) == 0) {
        passedOver_.push_back(std::move(library));
        return;
    }
    const char* filterText = descriptor->filterText != nullptr ? descriptor->filterText : "";
    descriptions += filterText;
    if (!descriptions.empty()) {
        descriptions.back() = '@';  // the plug-in's closing '#'
    }
    // The row takes the library along with the descriptor obtained from it, so both last as long
    // as the table.
    rows_.push_back({file, parsePluginExtensions(filterText), std::move(library), descriptor});
}

void PluginTable::buildFilter(const std::string& descriptions) {
    filter_ = "All Support File@";
    for (const auto& row : rows_) {
        for (const auto& extension : row.extensions) {
            filter_ += "*." + extension + ";";
        }
    }
    // Turns the last ';' into the separator: "*.flac;*.wav;" becomes "*.flac;*.wav@".
    filter_.back() = '@';
    filter_ += descriptions;
    filter_ += "All File(*.*)@*.*@@";
}

const AudioPluginDesc* PluginTable::FindPluginByExt(const char* ext) const {
    // One-character extensions are refused here, as is the empty one.
    if (ext == nullptr || std::strlen(ext) < 2) {
        return nullptr;
    }
    for (const auto& row : rows_) {
        for (const auto& extension : row.extensions) {
            if (platform::sameIgnoringAsciiCase(extension, ext)) {
                return row.descriptor;
            }
        }
    }
    return nullptr;
}

}  // namespace sonoxa
