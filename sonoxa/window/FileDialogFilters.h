#pragma once

#include <string>
#include <vector>

namespace sonoxa {

// The decoders' filter text ("name@*.a;*.b@name@*.c@@") as file-dialog filters, one per entry:
// "name (*.a *.b)". An entry without patterns is passed over.
std::vector<std::string> fileDialogFilters(const std::string& pluginFilter);

}  // namespace sonoxa
