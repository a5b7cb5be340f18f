/*
 * Reads songs' bit rates on worker threads and hands them back by row or straight to a waiting
 * caller. Jobs enter a queue per decoder through request or readNow; work picks one with
 * nextQueue, reads it with the mutex released, then holds a row's job in busy_ or passes the
 * result to deliver, which answers the caller's promise or fills results_ for takeResults. Workers
 * and Pause wait on the same condition variable, so a change that lets either go on must notify
 * it. refusalOfSong uses readNow to test a single song.
 */
#include "sonoxa/songs/SongDetailsPool.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/songs/SongFileInfo.h"

namespace sonoxa {

SongDetailsPool::SongDetailsPool(std::function<void()> resultsReady, int threads)
    : resultsReady_(std::move(resultsReady)) {
    for (int i = 0; i < std::max(threads, 1); ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

SongDetailsPool::~SongDetailsPool() {
    {
        // Answering under the lock that sets stopping_ leaves no readNow caller waiting: one that
        // comes later sees stopping_ and returns 0 itself. Nothing in busy_ needs an answer, as
        // work puts only row requests there.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& [decoder, jobs] : queues_) {
            for (auto& job : jobs) {
                if (job.answer != nullptr) {
                    job.answer->set_value(0);
                }
            }
        }
        queues_.clear();
    }
    changed_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

void SongDetailsPool::request(RowId row, const AudioPluginDesc& decoder, std::string path,
                              std::string extension) {
    {
        std::lock_guard lock(mutex_);
        queues_[&decoder].push_back({row, std::move(path), std::move(extension), ++lastOrder_});
    }
    changed_.notify_one();
}

std::vector<SongDetails> SongDetailsPool::takeResults() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

void SongDetailsPool::dropQueued() {
    std::lock_guard lock(mutex_);
    for (auto& [decoder, jobs] : queues_) {
        std::erase_if(jobs, [](const Job& job) { return job.answer == nullptr; });
    }
    busy_.clear();
}

bool SongDetailsPool::idle() const {
    std::lock_guard lock(mutex_);
    const auto empty = [](const Queues& queues) {
        return std::all_of(queues.begin(), queues.end(),
                           [](const auto& each) { return each.second.empty(); });
    };
    return reading_.empty() && results_.empty() && empty(queues_) && empty(busy_);
}

std::size_t SongDetailsPool::heldForBusyDecoders() const {
    std::lock_guard lock(mutex_);
    std::size_t held = 0;
    for (const auto& [decoder, jobs] : busy_) {
        held += jobs.size();
    }
    return held;
}

void SongDetailsPool::retryBusy() {
    {
        std::lock_guard lock(mutex_);
        for (auto& [decoder, jobs] : busy_) {
            auto& queue = queues_[decoder];
            // These jobs left the front of the queue before those still in it, so they return
            // there with their old order numbers: 3 and 4 held, 7 queued gives 3, 4, 7.
            queue.insert(queue.begin(), std::make_move_iterator(jobs.begin()),
                         std::make_move_iterator(jobs.end()));
        }
        busy_.clear();
    }
    changed_.notify_all();
}

std::optional<std::int32_t> SongDetailsPool::readNow(const AudioPluginDesc& decoder,
                                                     std::string path, std::string extension) {
    std::promise<std::optional<std::int32_t>> answer;
    auto future = answer.get_future();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return 0;
        }
        // Order 0 sorts before requests, whose numbers start at 1. The promise lives on this stack
        // frame, which get() keeps until the answer comes. Workers take no job while a Pause
        // lives, so a thread holding one must not call this.
        queues_[&decoder].push_front({0, std::move(path), std::move(extension), 0, &answer});
    }
    changed_.notify_all();
    return future.get();
}

// The caller holds mutex_. With front orders 5, 8 and 6, and the decoder of 5 being read, the
// queue with 6 is chosen.
SongDetailsPool::Queues::iterator SongDetailsPool::nextQueue() {
    auto next = queues_.end();
    for (auto each = queues_.begin(); each != queues_.end(); ++each) {
        if (!each->second.empty() && !reading_.contains(each->first) &&
            (next == queues_.end() || each->second.front().order < next->second.front().order)) {
            next = each;
        }
    }
    return next;
}

void SongDetailsPool::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(
            lock, [this] { return stopping_ || (pauses_ == 0 && nextQueue() != queues_.end()); });
        if (stopping_) {
            return;
        }
        const auto queue = nextQueue();
        const AudioPluginDesc& decoder = *queue->first;
        Job job = std::move(queue->second.front());
        queue->second.pop_front();
        // Marked before the mutex is released, so no other worker opens this decoder and a Pause
        // waits for it. The queue iterator is not used past the unlock, since the destructor may
        // clear the map meanwhile.
        reading_.insert(&decoder);
        lock.unlock();
        bool busy = false;
        const auto bitRate = SongBitrate(decoder, job.path, job.extension, &busy);
        lock.lock();
        reading_.erase(&decoder);
        // Read again once the preview lets go: a 0 would stand for the song's rate for good.
        if (busy && job.answer == nullptr) {
            busy_[&decoder].push_back(std::move(job));
        } else {
            deliver(job, bitRate, lock);
        }
        changed_.notify_all();
    }
}

void SongDetailsPool::deliver(Job& job, std::optional<std::int32_t> bitRate,
                              std::unique_lock<std::mutex>& lock) {
    if (job.answer != nullptr) {
        job.answer->set_value(bitRate);
        return;
    }
    const bool first = results_.empty();
    results_.push_back({job.row, bitRate});
    if (first && resultsReady_) {
        // Unlocked so that the callback may call takeResults, which takes the same mutex. It must
        // not wait for the owner's thread, which may be joining this one.
        lock.unlock();
        resultsReady_();
        lock.lock();
    }
}

SongDetailsPool::Pause::Pause(SongDetailsPool& pool) : pool_(pool) {
    std::unique_lock lock(pool_.mutex_);
    // Counted before the wait, so that no new read starts while those under way finish; a count
    // lets pauses overlap.
    ++pool_.pauses_;
    pool_.changed_.wait(lock, [this] { return pool_.reading_.empty(); });
}

SongDetailsPool::Pause::~Pause() {
    {
        std::lock_guard lock(pool_.mutex_);
        --pool_.pauses_;
    }
    pool_.changed_.notify_all();
}

std::optional<std::string> refusalOfSong(const PluginTable& plugins, SongDetailsPool& pool,
                                         const std::string& path) {
    // The decoder listing chose: the text after the last dot.
    const auto dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    const AudioPluginDesc* decoder = plugins.FindPluginByExt(extension.c_str());
    std::error_code error;
    if (decoder == nullptr || !std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    // Tests for a value, not for its size: the 0 of a busy decoder or a stopping pool is no
    // refusal.
    if (pool.readNow(*decoder, path, extension)) {
        return std::nullopt;
    }
    return "no decoder opens it as sound";
}

}  // namespace sonoxa
