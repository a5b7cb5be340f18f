#pragma once

#include <filesystem>

#include "sonoxa/convert/AlbumPacker.h"

namespace sonoxa {

class SongRows;
struct PreparedBatch;

// What the album of a batch packs: each row's converted file under its record name, the
// player's files from the application folder, the description naming the rows. Taken on the
// thread that owns the list.
AlbumJob makeAlbumJob(const SongRows& rows, const PreparedBatch& batch,
                      const std::filesystem::path& appFolder, const std::filesystem::path& output);

}  // namespace sonoxa
