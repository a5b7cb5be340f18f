#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace platform::media {

// A media file made by the ffmpeg tool with these arguments (the output name is added), on
// first use only, in a folder that lasts as long as the test program. CTest runs each case in
// its own process, so each pays only for the files it uses.
inline std::string ffmpegFixture(const std::string& name,
                                 const std::vector<std::string>& arguments) {
    static const testsupport::TempDir folder;
    static std::set<std::string> made;
    const std::string file = (folder / name).string();
    if (made.insert(name).second) {
        std::vector<std::string> command = arguments;
        command.push_back(file);
        EXPECT_TRUE(testsupport::runFfmpeg(command)) << "making " << name;
    }
    return file;
}

// 'file', as error sentences name it.
inline std::string quoted(const std::string& file) {
    std::string text(1, '\'');
    text += file;
    text += '\'';
    return text;
}

}  // namespace platform::media
