#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/abi/AudioPluginDesc.h"
#include "sonoxa/songs/SongRows.h"

namespace sonoxa {

class PluginTable;

// What a song's decoder told of it, for the row it was asked for.
struct SongDetails {
    RowId row = 0;
    // As SongBitrate says: nothing when no decoder opens the file as sound, 0 when the
    // preview held the decoder.
    std::optional<std::int32_t> bitRate;
};

// Opens songs through their decoder plug-ins on threads of its own, so that listing a song
// never waits for its decoder. A plug-in holds one stream, so its songs are read one at a time,
// beside those of other plug-ins. The owner's thread (the GUI thread, or the command line's)
// makes, asks and takes; readNow may come from any thread. `resultsReady` is called on a pool
// thread when results wait where none did, so one wakeup serves many results.
class SongDetailsPool {
  public:
    static constexpr int kThreads = 2;

    explicit SongDetailsPool(std::function<void()> resultsReady, int threads = kThreads);
    // Stops: what is queued is dropped, a readNow still waiting gets 0 (read as unread).
    ~SongDetailsPool();
    SongDetailsPool(const SongDetailsPool&) = delete;
    SongDetailsPool& operator=(const SongDetailsPool&) = delete;

    // Reads the song for its row after the songs asked before it.
    void request(RowId row, const AudioPluginDesc& decoder, std::string path,
                 std::string extension);
    // The results read since the last call, in no particular order.
    std::vector<SongDetails> takeResults();
    // Forgets what is still queued (its rows are gone); reads under way still deliver.
    void dropQueued();
    // Nothing is queued, being read, held back for a busy decoder or waiting to be taken.
    bool idle() const;
    // How many songs wait for a decoder another stream held when their turn came.
    std::size_t heldForBusyDecoders() const;
    // Reads again the songs a decoder was busy for (the preview's song held it); to be called
    // once the preview let go of a song.
    void retryBusy();
    // Any thread: the song's bit rate as SongBitrate gives it, read ahead of every queued
    // song; waits for it.
    std::optional<std::int32_t> readNow(const AudioPluginDesc& decoder, std::string path,
                                        std::string extension);

    // While one lives, the pool holds no decoder and opens none: the preview may open its
    // song, which a decoder held by the pool would refuse.
    class Pause {
      public:
        explicit Pause(SongDetailsPool& pool);
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

      private:
        SongDetailsPool& pool_;
    };

  private:
    struct Job {
        RowId row = 0;
        std::string path;
        std::string extension;
        std::uint64_t order = 0;  // smaller goes first
        // readNow's caller waits on it; null for a row's request.
        std::promise<std::optional<std::int32_t>>* answer = nullptr;
    };
    using Queues = std::map<const AudioPluginDesc*, std::deque<Job>>;

    void work();
    // The queue whose first job comes first among the decoders no thread reads; end() for none.
    Queues::iterator nextQueue();
    void deliver(Job& job, std::optional<std::int32_t> bitRate, std::unique_lock<std::mutex>& lock);

    std::function<void()> resultsReady_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_: each decoder's jobs in their order, the decoders a thread reads.
    Queues queues_;
    Queues busy_;  // songs whose decoder another stream held, in their order
    std::set<const AudioPluginDesc*> reading_;
    std::vector<SongDetails> results_;
    std::uint64_t lastOrder_ = 0;
    int pauses_ = 0;
    bool stopping_ = false;
    // Made and joined by the owner.
    std::vector<std::thread> threads_;
};

// Why a song listed without opening must not be converted: no decoder opens it as sound (the
// reason listing gave when it opened every song). Nothing when it may be, or when it is no
// regular file of a decoder's type, which its engine will say. Any thread: the table is only
// read once it is made.
std::optional<std::string> refusalOfSong(const PluginTable& plugins, SongDetailsPool& pool,
                                         const std::string& path);

}  // namespace sonoxa
