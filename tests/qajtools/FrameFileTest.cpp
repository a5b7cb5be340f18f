/*
 * Checks the frame file from the writing and the reading side. The layout is a 512-byte header,
 * with the video path from byte 0 and hour, minute and second at bytes 256 to 258, followed by
 * fixed-size records that end in a two-byte tag. The writer is created, given the header, then the
 * records, and closed before the file is read back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "qajtools/core/FrameFile.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

TEST(FrameFile, HeaderRecordsAndReaderAgree) {
    testsupport::TempDir dir;
    const auto file = dir / "mydat.m00";
    qaj::FrameFileWriter writer;
    ASSERT_TRUE(writer.create(file));
    ASSERT_TRUE(writer.writeHeader("/videos/clip.mpg", {0, 1, 30}));
    std::vector<std::uint8_t> record(6 + 2);
    for (int second : {90, 91, 0x1234, 70000}) {
        // The fill stops before the last two bytes, which are the tag's place in the file.
        std::fill(record.begin(), record.end() - 2, static_cast<std::uint8_t>(second));
        ASSERT_TRUE(writer.appendRecord(record, second));
    }
    ASSERT_TRUE(writer.close());

    const auto bytes = testsupport::readFileBytes(file);
    ASSERT_EQ(bytes.size(), 512u + 4 * 8);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 16), "/videos/clip.mpg");
    EXPECT_EQ(bytes[256], 0);
    EXPECT_EQ(bytes[257], 1);
    EXPECT_EQ(bytes[258], 30);
    // Tags are little-endian, low 16 bits.
    EXPECT_EQ(bytes[512 + 8 * 2 + 6], 0x34);
    EXPECT_EQ(bytes[512 + 8 * 2 + 7], 0x12);

    auto in = qaj::openFile(file, "rb");
    qaj::FrameRecordReader reader(in.get(), 8);
    std::vector<std::uint8_t> got(8);
    std::vector<int> tags;
    while (reader.next(got)) {
        tags.push_back(reader.tag());
    }
    // 70000 does not fit in 16 bits and comes back as 70000 - 65536 = 4464.
    EXPECT_EQ(tags, (std::vector<int>{90, 91, 0x1234, 70000 & 0xFFFF}));
}

TEST(FrameFile, CutLastRecordAndShortHeaderEndTheRecords) {
    testsupport::TempDir dir;
    // One whole 8-byte record, then five bytes of a second one that must not be reported.
    std::vector<std::uint8_t> bytes(512 + 8 + 5, 0);
    bytes[512 + 6] = 7;
    testsupport::writeFileBytes(dir / "cut", bytes);
    testsupport::writeFileBytes(dir / "short", std::vector<std::uint8_t>(100, 1));

    auto cut = qaj::openFile(dir / "cut", "rb");
    qaj::FrameRecordReader cutReader(cut.get(), 8);
    std::vector<std::uint8_t> record(8);
    ASSERT_TRUE(cutReader.next(record));
    EXPECT_EQ(cutReader.tag(), 7);
    EXPECT_FALSE(cutReader.next(record));

    auto shortFile = qaj::openFile(dir / "short", "rb");
    qaj::FrameRecordReader shortReader(shortFile.get(), 8);
    // 100 bytes do not even fill the header, so none of them may be taken for a record.
    EXPECT_FALSE(shortReader.next(record));
}

TEST(FrameFile, LongVideoPathDoesNotReachTheTimeBytes) {
    std::array<std::uint8_t, 512> header{};
    // The path field is 256 bytes, so a path of 400 characters is cut and fills it to the last
    // byte, with no terminator.
    qaj::buildFrameFileHeader(std::string(400, 'p'), {1, 2, 3}, header);
    EXPECT_EQ(header[255], 'p');
    EXPECT_EQ(header[256], 1);
    EXPECT_EQ(header[257], 2);
    EXPECT_EQ(header[258], 3);
}

}  // namespace
