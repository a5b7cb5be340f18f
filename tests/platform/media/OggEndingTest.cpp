#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "platform/media/OggEnding.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::media::OggEnding;

class OggEndingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::runFfmpeg(
            {"-f", "lavfi", "-i", "sine=d=2", "-c:a", "libvorbis", (dir_ / "whole.ogg").string()}));
        whole_ = testsupport::readFileBytes(dir_ / "whole.ogg");
    }

    OggEnding endingOf(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        testsupport::writeFileBytes(dir_ / name, bytes);
        return platform::media::oggEnding(dir_ / name);
    }

    testsupport::TempDir dir_;
    std::vector<std::uint8_t> whole_;
};

TEST_F(OggEndingTest, OnlyAStreamEndingInItsEndOfStreamPageIsWhole) {
    EXPECT_EQ(endingOf("whole.ogg", whole_), OggEnding::Whole);
    // A tagger's ID3v1 block after the last page leaves the stream whole.
    auto tagged = whole_;
    const std::string_view tag = "TAGtitle";
    tagged.insert(tagged.end(), tag.begin(), tag.end());
    tagged.resize(whole_.size() + 128, 0);
    EXPECT_EQ(endingOf("tagged.ogg", tagged), OggEnding::Whole);

    // Cut anywhere, even exactly between two pages.
    const std::string_view capture = "OggS";
    const auto lastPage =
        std::find_end(whole_.begin(), whole_.end(), capture.begin(), capture.end());
    ASSERT_NE(lastPage, whole_.end());
    const auto betweenPages = static_cast<std::size_t>(lastPage - whole_.begin());
    for (const std::size_t size :
         {betweenPages, betweenPages + 10, whole_.size() - 1, whole_.size() / 2, std::size_t{40}}) {
        const std::vector<std::uint8_t> cut(whole_.begin(),
                                            whole_.begin() + static_cast<long>(size));
        EXPECT_EQ(endingOf("cut.ogg", cut), OggEnding::CutShort) << size;
    }
}

TEST_F(OggEndingTest, OtherFilesAreNotOgg) {
    EXPECT_EQ(endingOf("empty.ogg", {}), OggEnding::NotOgg);
    EXPECT_EQ(endingOf("riff.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0}), OggEnding::NotOgg);
    EXPECT_EQ(platform::media::oggEnding(dir_ / "missing.ogg"), OggEnding::NotOgg);
    EXPECT_FALSE(platform::media::oggTailIsWhole({}));
}

}  // namespace
