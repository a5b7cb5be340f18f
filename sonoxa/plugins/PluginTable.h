#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/abi/AudioPluginDesc.h"
#include "platform/DynamicLibrary.h"

namespace sonoxa {

// One decoder library and the extensions its filter text declares.
struct PluginEntry {
    std::filesystem::path path;
    std::vector<std::string> extensions;
    platform::DynamicLibrary module;
    const AudioPluginDesc* descriptor = nullptr;
};

// The decoder libraries of DllFile/ and the add-files filter built from them. Owned by the GUI
// thread: the main window builds it once at start-up; lookups run there, and on the workers
// that check their songs, which only read it once it is made. Opening a
// stream through a descriptor goes through DecoderSession, never the descriptor directly.
class PluginTable {
  public:
    static constexpr std::size_t kMaxRows = 32;

    // Loads the decoders of <folderOfModule>/DllFile/; returns the number of rows.
    int EnumeratePlugins(const std::filesystem::path& folderOfModule);
    // ext without the dot, any letter case; null when no row declares it.
    const AudioPluginDesc* FindPluginByExt(const char* ext) const;
    // '@' separates the dialog's entries; the add-files command turns them into NULs.
    const std::string& PluginFilter() const { return filter_; }
    const std::vector<PluginEntry>& rows() const { return rows_; }

  private:
    void load(const std::filesystem::path& file, std::string& descriptions);
    void buildFilter(const std::string& descriptions);

    std::vector<PluginEntry> rows_;
    // Libraries that are not decoders stay loaded until the table goes, as they always did.
    std::vector<platform::DynamicLibrary> passedOver_;
    std::string filter_ = "All Support File@All File(*.*)@*.*@@";
};

}  // namespace sonoxa
