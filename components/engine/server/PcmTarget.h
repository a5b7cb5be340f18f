#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "common/tags/SongTags.h"
#include "components/engine/JobSettings.h"
#include "platform/media/PcmFormat.h"

namespace xevo {

// A target file being written from PCM. Destroyed without finish(), what it wrote is
// incomplete; the engine library removes it.
class PcmTarget {
  public:
    virtual ~PcmTarget() = default;

    // The PCM write() takes; the rate can differ from the job's when the encoder has no such rate.
    virtual platform::media::PcmFormat inputFormat() const = 0;
    // Whole frames of inputFormat(). Throws platform::media::MediaError on a write error.
    virtual void write(std::span<const std::uint8_t> pcm) = 0;
    // Completes and closes the file. Throws platform::media::MediaError on a write error.
    virtual void finish() = 0;
};

// The target the job asks for, created at job.targetPath, carrying the song's tags as its
// format can; formats "as the source" are `sourceFile`'s. Throws platform::media::MediaError.
std::unique_ptr<PcmTarget> openTarget(const JobSettings& job,
                                      const std::filesystem::path& sourceFile,
                                      const tags::SongTags& song);

}  // namespace xevo
