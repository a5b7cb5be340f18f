/*
 * Checks the framing that carries messages over a byte stream. Messages are encoded into frames,
 * fed to a CopyDataReader in pieces and taken out again with next(). The reader has to keep an
 * unfinished frame between feeds, and once a frame breaks the rules it stays broken and gives
 * nothing more.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/ipc/CopyData.h"

namespace {

using platform::CopyData;
using platform::CopyDataReader;
using Bytes = std::vector<std::uint8_t>;

// The literals are split after \x01 because a hex escape takes in all hex digits that follow:
// "\x01b" would be the single character 0x1b. The last row covers the largest value and an empty
// text, which is still valid.
const std::vector<CopyData> kMessages{
    {2, 0,
     "/m/a.mp3\x01"
     "b.mp3\x01"
     "c d.flac"},
    {1, 57, "/m/a.mp3"},
    {2, 0, "/音乐/歌.mp3"},
    {7, 0xFFFFFFFF, ""},
};

Bytes framesOf(const std::vector<CopyData>& messages) {
    Bytes bytes;
    for (const auto& message : messages) {
        const auto frame = platform::encodeCopyData(message);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    return bytes;
}

std::vector<CopyData> drain(CopyDataReader& reader) {
    std::vector<CopyData> messages;
    while (auto message = reader.next()) {
        messages.push_back(*message);
    }
    return messages;
}

TEST(CopyData, MessagesComeBackWholeHoweverTheStreamIsCut) {
    const Bytes stream = framesOf(kMessages);
    // A header takes 12 bytes, so pieces of 1 and 5 cut through it, and 13 ends one byte into the
    // first text.
    for (const std::size_t piece :
         {stream.size(), std::size_t{1}, std::size_t{5}, std::size_t{13}}) {
        CopyDataReader reader;
        std::vector<CopyData> got;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            const std::size_t n = std::min(piece, stream.size() - at);
            ASSERT_TRUE(reader.feed(std::span(stream).subspan(at, n)));
            const auto some = drain(reader);
            got.insert(got.end(), some.begin(), some.end());
        }
        EXPECT_EQ(got, kMessages) << "pieces of " << piece;
    }
}

TEST(CopyData, FramesBreakingTheRulesEndTheStream) {
    // Builds a raw frame with code 2 and value 0, then the count with its low byte first: a count
    // of 3 becomes 3, 0, 0, 0. The count is free to disagree with the text.
    const auto frame = [](std::uint32_t count, const Bytes& text) {
        Bytes bytes{2, 0, 0, 0, 0, 0, 0, 0};
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(count >> shift));
        }
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    const struct {
        const char* why;
        Bytes bytes;
    } cases[] = {
        {"no text at all", frame(0, {})},
        {"longer than a frame may be", frame(platform::kMaxCopyDataBytes + 1, {})},
        {"a text without its NUL", frame(3, {'a', 'b', 'c'})},
    };
    for (const auto& c : cases) {
        CopyDataReader reader;
        // A good frame follows the bad one and must not come out: the reader does not look for a
        // new start, even in a later feed.
        Bytes stream = c.bytes;
        const Bytes good = framesOf({kMessages[0]});
        stream.insert(stream.end(), good.begin(), good.end());
        EXPECT_FALSE(reader.feed(stream)) << c.why;
        EXPECT_TRUE(reader.broken()) << c.why;
        EXPECT_TRUE(drain(reader).empty()) << c.why;
        EXPECT_FALSE(reader.feed(good)) << c.why;
    }
}

TEST(CopyData, ATextAFrameCannotCarryIsRefused) {
    EXPECT_THROW(platform::encodeCopyData({2, 0, std::string(platform::kMaxCopyDataBytes, 'x')}),
                 std::length_error);
    // The count includes the closing NUL, so the longest text is one byte shorter than the limit.
    const CopyData largest{2, 0, std::string(platform::kMaxCopyDataBytes - 1, 'x')};
    CopyDataReader reader;
    ASSERT_TRUE(reader.feed(platform::encodeCopyData(largest)));
    EXPECT_EQ(reader.next(), largest);
}

}  // namespace
