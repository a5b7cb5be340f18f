#pragma once

#include <string>

namespace sonoxa {

// Order of the song list's sortable columns.

// The locale's collation, letter case counting.
bool textKeyLess(const std::string& left, const std::string& right);

// A Size text as a number: "1.50 MB" 1500000, "12 KB" 12000, "900 B" 900.
double sizeKey(const std::string& sizeText);

}  // namespace sonoxa
