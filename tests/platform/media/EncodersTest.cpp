/*
 * Checks that a name counts as available only when it belongs to an audio encoder: a video
 * encoder, an unknown name and a null pointer must all give false.
 */
#include <gtest/gtest.h>

#include "platform/media/Encoders.h"

namespace {

TEST(Encoders, AnAudioEncoderIsFoundByNameAndNothingElse) {
    const struct {
        const char* name;
        bool available;
    } cases[] = {
        {"wmav2", true},  // what the converter's WMA targets need
        {"pcm_s16le", true},
        {"mpeg4", false},  // a video encoder
        {"no-such-encoder", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::media::hasAudioEncoder(c.name), c.available)
            << (c.name != nullptr ? c.name : "null");
    }
}

}  // namespace
