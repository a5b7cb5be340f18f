/*
 * Turns a prepared batch into a self-contained AlbumJob. One walk over the rows keeps packedRows,
 * convertedNames and job.songs in step, so index i means the same song in all three when the
 * record names are filled in.
 */
#include "sonoxa/convert/AlbumJobs.h"

#include "common/abi/AlbumFormat.h"
#include "platform/fs/InstalledLayout.h"
#include "sonoxa/convert/JobPreparation.h"
#include "sonoxa/songs/SongRows.h"

namespace sonoxa {

AlbumJob makeAlbumJob(const SongRows& rows, const PreparedBatch& batch,
                      const std::filesystem::path& appFolder, const std::filesystem::path& output) {
    const std::string type = targetExtension(batch.target);
    AlbumJob job;
    job.stub = appFolder / platform::layout::kAlbumStub;
    job.output = output;

    std::vector<int> packedRows;
    std::vector<std::string> convertedNames;
    for (int row = 0; row < rows.rowCount(); ++row) {
        // A skipped row keeps its number: if row 1 of three has no stem, the description names
        // [Song0] and [Song2] but still says Count=3.
        if (std::filesystem::path(rows.songPath(row)).stem().empty()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(row);
        const std::filesystem::path converted =
            index < batch.targetPaths.size() ? batch.targetPaths[index] : std::string();
        packedRows.push_back(row);
        convertedNames.push_back(converted.filename().string());
        job.songs.push_back({{}, converted});
    }
    // These names are reserved before the songs are named, so in a clash it is the song that gets
    // a suffix.
    std::vector<std::string> taken{std::string(album::kDescriptionName)};
    for (const auto& file : albumPlayerFiles(batch.target)) {
        taken.push_back(file.filename().string());
        job.playerFiles.push_back({file.filename().string(), appFolder / file});
    }
    const std::vector<std::string> names = albumRecordNames(convertedNames, taken);
    std::vector<AlbumSong> described;
    for (std::size_t i = 0; i < names.size(); ++i) {
        job.songs[i].recordName = names[i];
        described.push_back({packedRows[i], names[i]});
    }
    job.description = albumDescription(type, rows.rowCount(), described);
    return job;
}

}  // namespace sonoxa
