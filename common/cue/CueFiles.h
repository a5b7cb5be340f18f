#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/cue/CueSheet.h"

namespace cue {

// Where one of a sheet's FILE lines leads, or why it leads nowhere.
struct ResolvedFile {
    std::filesystem::path path{};  // empty with `error`
    std::string error{};
};

// The file a sheet in `folder` names: relative to the folder ('\' taken as Windows' separator),
// or absolute inside it; one that would lie outside (a "..", another folder, a drive letter) is
// refused without being looked at. A name that is not there, as spelled or in another letter
// case, is taken with another audio extension beside it (a sheet written for "disc.wav" next
// to "disc.flac").
ResolvedFile resolveCueFile(const std::filesystem::path& folder, std::string_view name);

// Each of the sheet's FILE lines resolved; `bytes` is the sheet the parse came from. A name
// that is not there as the locale reads it is tried as the other legacy reading gives it (GBK
// or Latin-1): sheets travel between systems whose code pages differ.
std::vector<ResolvedFile> resolveSheetFiles(const std::filesystem::path& folder,
                                            std::string_view bytes, const CueSheet& sheet,
                                            bool chineseLocale);

}  // namespace cue
