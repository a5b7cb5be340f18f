// Packs the given songs into an album beside the staged stub and player, as a batch's album
// build does, and prints the seconds it took (bench/album_pack_vs_tar.sh runs it against tar).
//   album_pack_bench OUTPUT SONG...
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/fs/InstalledLayout.h"
#include "sonoxa/convert/AlbumContents.h"
#include "sonoxa/convert/AlbumPacker.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: album_pack_bench OUTPUT SONG...\n");
        return 2;
    }
    const std::filesystem::path app = std::filesystem::path(BENCH_APP_DIR) / "Dav2idi";
    sonoxa::AlbumJob job;
    job.stub = app / platform::layout::kAlbumStub;
    job.output = argv[1];
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) {
        names.push_back(std::filesystem::path(argv[i]).filename().string());
    }
    // The two fixed names match the player and the description that common/abi/AlbumFormat.h gives
    // every album. The loop below takes one record name back for each song, in argument order.
    const auto records = sonoxa::albumRecordNames(names, {"Melbrix", "_Melbrix_.ma"});
    std::vector<sonoxa::AlbumSong> described;
    for (int i = 2; i < argc; ++i) {
        // Songs start at argv[2], so argv[4] uses records[2] and gets number 2 in the description.
        // The job and the description must carry the same record name, as the player finds a song
        // by it.
        const auto index = static_cast<std::size_t>(i - 2);
        job.songs.push_back({records[index], argv[i]});
        described.push_back({i - 2, records[index]});
    }
    job.playerFiles = {{"Melbrix", app / platform::layout::kAlbumPlayer}};
    job.description = sonoxa::albumDescription("mp3", argc - 2, described);
    const std::atomic<bool> stop{false};
    // The clock starts once names and description are ready, so the figure covers packAlbum alone.
    const auto start = std::chrono::steady_clock::now();
    const auto outcome = sonoxa::packAlbum(job, stop);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // Failures go to stderr, which leaves stdout with nothing but the seconds.
    if (outcome.result != sonoxa::AlbumOutcome::Result::Built) {
        std::fprintf(stderr, "album_pack_bench: %s\n", outcome.detail.c_str());
        return 1;
    }
    std::printf("%.4f\n", took.count());
    return 0;
}
