#pragma once

#include <string>
#include <vector>

namespace sonoxa {

// The decoders' filter text ("name@*.a;*.b@name@*.c@@") as file-dialog filters, one per entry:
// "name (*.a *.b)". An entry without patterns is passed over. The first, every song, takes
// cue sheets too, which have an entry of their own after it.
std::vector<std::string> fileDialogFilters(const std::string& pluginFilter);

}  // namespace sonoxa
