/*
 * Makes shortened, damaged and extended copies of one intact Ogg file and checks how the ending of
 * each is classified. Every fixture test starts from the bytes loaded in SetUp, edits a copy in
 * memory and hands it to endingOf, which writes it to the fixture's folder and classifies it from
 * disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "platform/media/OggEnding.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using platform::media::OggEnding;

class OggEndingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        whole_ = testsupport::readFileBytes(testsupport::testMedia("sine440-2s.ogg"));
    }

    OggEnding endingOf(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        testsupport::writeFileBytes(dir_ / name, bytes);
        return platform::media::oggEnding(dir_ / name);
    }

    testsupport::TempDir dir_;
    std::vector<std::uint8_t> whole_;
};

TEST_F(OggEndingTest, AFileCutInsideAPageIsCutShort) {
    EXPECT_EQ(endingOf("whole.ogg", whole_), OggEnding::Whole);
    const std::string_view capture = "OggS";
    const auto lastPage =
        std::find_end(whole_.begin(), whole_.end(), capture.begin(), capture.end());
    // find_end gives end() when nothing matches; the offsets below would then point past the data.
    ASSERT_NE(lastPage, whole_.end());
    const auto lastStart = static_cast<std::size_t>(lastPage - whole_.begin());
    // Starting 4 bytes in steps over the first page's own capture pattern, which would otherwise
    // match at once.
    const auto secondPage =
        std::search(whole_.begin() + 4, whole_.end(), capture.begin(), capture.end());
    const auto secondStart = static_cast<std::size_t>(secondPage - whole_.begin());
    // The cuts fall in the last page's header, one byte before the end, in the second page's
    // header and just after the first page's 27 fixed header bytes.
    for (const std::size_t size :
         {lastStart + 10, whole_.size() - 1, secondStart + 20, std::size_t{40}}) {
        const std::vector<std::uint8_t> cut(whole_.begin(),
                                            whole_.begin() + static_cast<long>(size));
        EXPECT_EQ(endingOf("cut.ogg", cut), OggEnding::CutShort) << size;
    }
    // Ending on a whole page without the end-of-stream flag is how stream rips end.
    const std::vector<std::uint8_t> rip(whole_.begin(), lastPage);
    EXPECT_EQ(endingOf("rip.ogg", rip), OggEnding::Whole);
    // A page whose checksum fails is no page: the stream was cut before it.
    auto damaged = whole_;
    // Byte 30 lies behind the 27 fixed header bytes, so the capture pattern stays readable and
    // only the checksum can tell; XOR with 0xFF always changes the byte.
    damaged[lastStart + 30] ^= 0xFF;
    EXPECT_EQ(endingOf("damaged.ogg", damaged), OggEnding::CutShort);
}

TEST_F(OggEndingTest, TagsAppendedByTaggersLeaveTheStreamWhole) {
    auto id3 = whole_;
    const std::string_view tag = "TAGtitle";
    id3.insert(id3.end(), tag.begin(), tag.end());
    // An ID3v1 tag is the last 128 bytes of a file: here 8 of text and 120 zeros.
    id3.resize(whole_.size() + 128, 0);
    EXPECT_EQ(endingOf("id3.ogg", id3), OggEnding::Whole);

    // An APEv2 tag holding cover art, far longer than any page, with its header and footer.
    const std::size_t items = 100000;
    const auto apeBlock = [&](std::uint32_t flags) {
        std::vector<std::uint8_t> block{'A', 'P', 'E', 'T', 'A', 'G', 'E', 'X', 0xD0, 0x07, 0, 0};
        // An APEv2 size counts the items and the footer but not the header: 100000 + 32 = 100032.
        const auto size = static_cast<std::uint32_t>(items + 32);
        for (const std::uint32_t word : {size, std::uint32_t{1}, flags}) {
            for (int shift = 0; shift < 32; shift += 8) {
                block.push_back(static_cast<std::uint8_t>(word >> shift));
            }
        }
        // 12 bytes of preamble and version plus three little-endian words make 24; the reserved
        // zeros fill the block to 32.
        block.resize(32, 0);
        return block;
    };
    auto ape = whole_;
    const auto header = apeBlock(0xA0000000U);
    ape.insert(ape.end(), header.begin(), header.end());
    ape.resize(ape.size() + items, 'x');
    const auto footer = apeBlock(0x80000000U);
    ape.insert(ape.end(), footer.begin(), footer.end());
    EXPECT_EQ(endingOf("ape.ogg", ape), OggEnding::Whole);
    // The same bytes with no tag's footer to say what they are.
    ape.resize(ape.size() - 32);
    EXPECT_EQ(endingOf("junk.ogg", ape), OggEnding::CutShort);
}

TEST_F(OggEndingTest, OtherFilesAreNotOgg) {
    EXPECT_EQ(endingOf("empty.ogg", {}), OggEnding::NotOgg);
    EXPECT_EQ(endingOf("riff.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0}), OggEnding::NotOgg);
    EXPECT_EQ(platform::media::oggEnding(dir_ / "missing.ogg"), OggEnding::NotOgg);
    EXPECT_FALSE(platform::media::oggTailIsWhole({}));
}

}  // namespace
