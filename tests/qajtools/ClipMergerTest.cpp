#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/ClipMerger.h"

namespace {

using qaj::MergeOutcome;
namespace clip = qaj::clip;

using Bytes = std::vector<std::uint8_t>;

std::uint8_t mp3Byte(std::size_t i) {
    return static_cast<std::uint8_t>(i * 7 + i / 251);
}

struct TmpFile {
    std::FILE* f = std::tmpfile();
    ~TmpFile() { std::fclose(f); }
    void write(const Bytes& b) { std::fwrite(b.data(), 1, b.size(), f); }
    Bytes readAll() {
        std::rewind(f);
        Bytes out;
        for (int c; (c = std::fgetc(f)) != EOF;) {
            out.push_back(static_cast<std::uint8_t>(c));
        }
        return out;
    }
};

// A frame file whose record k carries k in its first two picture bytes and tags[k] as tag.
void writeFrames(TmpFile& file, const std::vector<int>& tags) {
    file.write(Bytes(clip::kFrameFileHeaderBytes, 0xAB));
    Bytes record(clip::kRecordBytes, 0);
    for (std::size_t k = 0; k < tags.size(); ++k) {
        record[0] = static_cast<std::uint8_t>(k >> 8);
        record[1] = static_cast<std::uint8_t>(k);
        std::fill(record.begin() + 2, record.end() - 2, static_cast<std::uint8_t>(k * 13));
        record[clip::kPictureBytes] = static_cast<std::uint8_t>(tags[k]);
        record[clip::kPictureBytes + 1] = static_cast<std::uint8_t>(tags[k] >> 8);
        file.write(record);
    }
    std::rewind(file.f);
}

void writeMp3(TmpFile& file, std::size_t size) {
    Bytes mp3(size);
    for (std::size_t i = 0; i < size; ++i) {
        mp3[i] = mp3Byte(i);
    }
    file.write(mp3);
    std::rewind(file.f);
}

std::vector<int> eightPerSecond(int fromSecond, int seconds) {
    std::vector<int> tags;
    for (int s = fromSecond; s < fromSecond + seconds; ++s) {
        tags.insert(tags.end(), 8, s);
    }
    return tags;
}

struct Merged {
    MergeOutcome outcome;
    Bytes clip;
    int waits = 0;
    int units = 0;
};

Merged merge(std::size_t mp3Size, const std::vector<int>& tags, int firstSecond) {
    TmpFile mp3, frames, out;
    writeMp3(mp3, mp3Size);
    writeFrames(frames, tags);
    Bytes buffer(12298);
    qaj::ClipMerger merger(buffer);
    Merged m;
    m.outcome = merger.merge(
        mp3.f, frames.f, out.f, firstSecond, [&] { ++m.waits; }, [&] { ++m.units; });
    m.clip = out.readAll();
    return m;
}

int recordIndexOf(const Bytes& clipBytes, std::size_t unit) {
    const std::size_t at = unit * clip::kUnitBytes + clip::kAudioBytes;
    return clipBytes[at] << 8 | clipBytes[at + 1];
}

// The audio parts in file order are one stretch of the MP3 from firstSecond * 6000; a short
// last part is padded with zeros.
void expectAudioStretch(const Bytes& c, std::size_t mp3Size, int firstSecond) {
    std::size_t source = static_cast<std::size_t>(firstSecond) * 6000;
    for (std::size_t at = 0; at < c.size(); at += clip::kUnitBytes) {
        for (std::size_t i = 0; i < clip::kAudioBytes; ++i, ++source) {
            const std::uint8_t expected = source < mp3Size ? mp3Byte(source) : 0;
            ASSERT_EQ(c[at + i], expected) << "clip byte " << at + i;
        }
    }
}

TEST(ClipMerger, AudioIsOneStretchAndPicturesFollowTheirSecond) {
    const std::size_t mp3Size = 6000 * 12 + 500;
    const int firstSecond = 3;  // capture started at second 2
    const auto m = merge(mp3Size, eightPerSecond(2, 8), firstSecond);
    ASSERT_EQ(m.outcome.status, MergeOutcome::Status::Completed);
    ASSERT_FALSE(m.clip.empty());
    ASSERT_EQ(m.clip.size() % clip::kUnitBytes, 0u);
    EXPECT_EQ(m.clip.size() / clip::kUnitBytes, m.outcome.units);
    EXPECT_EQ(m.waits, 1);
    expectAudioStretch(m.clip, mp3Size, firstSecond);

    // The first picture is the record after the first one tagged 3 (record 8).
    EXPECT_EQ(recordIndexOf(m.clip, 0), 9);
    std::map<int, int> uses;
    int previous = -1;
    const auto tags = eightPerSecond(2, 8);
    for (std::size_t u = 0; u < m.outcome.units; ++u) {
        const int record = recordIndexOf(m.clip, u);
        EXPECT_GE(record, previous);
        previous = record;
        ++uses[record];
        // Each picture belongs to the second its unit's sound starts in, give or take one.
        const long audioSecond = static_cast<long>(firstSecond * 6000 + u * 1024) / 6000;
        EXPECT_LE(std::abs(audioSecond - tags[static_cast<std::size_t>(record)]), 1) << u;
    }
    for (const auto& [record, count] : uses) {
        EXPECT_LE(count, 2) << "record " << record;
    }
    // At 8 pictures a second against 5.86 units a second, pictures are left out.
    EXPECT_LT(uses.size(), tags.size() - 9);
}

TEST(ClipMerger, PicturesRepeatWhenAheadAndAreSkippedWhenBehind) {
    struct Case {
        const char* name;
        std::vector<int> tags;
        std::vector<int> records;  // the record shown by each unit, in order
    };
    const Case cases[] = {
        // Pictures ahead of the sound: each is shown twice while the sound catches up.
        {"ahead", {0, 1, 1, 2, 2, 2, 5, 5, 6}, {2, 3, 3, 4, 4, 5, 6, 6, 7, 7, 8, 8}},
        // The sound reaches second 2 at unit 6: records up to the first tagged 2 or later
        // (record 9, tagged 3) are passed over, and it is not shown either.
        {"behind", {1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 4}, {1, 2, 3, 4, 5, 6, 10, 10}},
    };
    for (const auto& c : cases) {
        const auto m = merge(6000 * 10, c.tags, 1);
        EXPECT_TRUE(m.outcome.trailingAudio) << c.name;
        ASSERT_EQ(m.outcome.units, c.records.size()) << c.name;
        for (std::size_t u = 0; u < c.records.size(); ++u) {
            EXPECT_EQ(recordIndexOf(m.clip, u), c.records[u]) << c.name << " unit " << u;
        }
        expectAudioStretch(m.clip, 6000 * 10, 1);
    }
}

TEST(ClipMerger, FrameFileEndingFirstLeavesOneAudioPart) {
    // Two records after the start record, read while the sound is still in second 1.
    const auto m = merge(6000 * 30, {1, 1, 1}, 1);
    EXPECT_TRUE(m.outcome.trailingAudio);
    EXPECT_EQ(m.outcome.units, 2u);
    EXPECT_EQ(m.clip.size(), 2 * clip::kUnitBytes + clip::kAudioBytes);
    expectAudioStretch(m.clip, 6000 * 30, 1);
}

TEST(ClipMerger, ShortLastAudioPartIsPaddedWithZeros) {
    const std::size_t mp3Size = 6000 + 1024 * 2 + 100;
    const auto m = merge(mp3Size, eightPerSecond(0, 10), 1);
    ASSERT_EQ(m.clip.size(), 3 * clip::kUnitBytes);
    expectAudioStretch(m.clip, mp3Size, 1);
    const std::size_t lastAudio = 2 * clip::kUnitBytes;
    EXPECT_EQ(m.clip[lastAudio + 99], mp3Byte(6000 + 2048 + 99));
    EXPECT_EQ(m.clip[lastAudio + 100], 0);
    EXPECT_EQ(m.clip[lastAudio + 1023], 0);
}

TEST(ClipMerger, EmptyResults) {
    // Sound shorter than the start: an empty clip, still a normal end.
    const auto shortSound = merge(5999, eightPerSecond(0, 3), 1);
    EXPECT_EQ(shortSound.outcome.status, MergeOutcome::Status::Completed);
    EXPECT_TRUE(shortSound.clip.empty());
    // No record in the frame file.
    const auto noRecords = merge(60000, {}, 1);
    EXPECT_EQ(noRecords.outcome.status, MergeOutcome::Status::NoRecords);
    EXPECT_EQ(noRecords.waits, 0);
    EXPECT_TRUE(noRecords.clip.empty());
    // Records that never reach the start second.
    const auto tooEarly = merge(60000, eightPerSecond(0, 1), 5);
    EXPECT_EQ(tooEarly.outcome.status, MergeOutcome::Status::Completed);
    EXPECT_TRUE(tooEarly.clip.empty());
}

TEST(ClipMerger, MissingSecondsInTheTagsDoNotEndTheClip) {
    // The capture stalled: no record tagged 3 or 4, and the first record is already past the
    // start second.
    std::vector<int> tags = eightPerSecond(2, 1);
    const auto later = eightPerSecond(5, 5);
    tags.insert(tags.end(), later.begin(), later.end());
    const auto m = merge(6000 * 20, tags, 1);
    ASSERT_GT(m.outcome.units, 20u);
    expectAudioStretch(m.clip, 6000 * 20, 1);
    EXPECT_EQ(recordIndexOf(m.clip, m.outcome.units - 1) >= 40, true);
}

TEST(ClipMerger, WriteErrorIsReported) {
    TmpFile mp3, frames;
    writeMp3(mp3, 60000);
    writeFrames(frames, eightPerSecond(0, 5));
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    Bytes buffer(12298);
    qaj::ClipMerger merger(buffer);
    const auto outcome = merger.merge(
        mp3.f, frames.f, full, 1, [] {}, [] {});
    std::fclose(full);
    EXPECT_EQ(outcome.status, MergeOutcome::Status::WriteFailed);
}

}  // namespace
