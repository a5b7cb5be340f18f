#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/MediaShelf.h"

namespace testsupport {

// Every file of the build's shared test media (TestMediaTable.cpp).
const std::vector<MediaRecipe>& testMediaTable();

// The table's file `name`, in the build tree's folder test-media. The fixture test
// make_test_media makes them all before the cases that use them; a program run without it
// makes a missing one then. Tests only read it: what a test changes, or needs in a folder of
// its own, is a copy (copyOfTestMedia). Throws std::runtime_error when the table has no such
// file or the tool fails.
std::filesystem::path testMedia(const std::string& name);

// A writable copy of the table's file `name` at folder/as (its own name when `as` is empty),
// replacing what is there. Returns the copy.
std::filesystem::path copyOfTestMedia(const std::string& name, const std::filesystem::path& folder,
                                      const std::string& as = {});

}  // namespace testsupport
