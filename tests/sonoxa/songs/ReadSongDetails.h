#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sonoxa/songs/SongDetailsPool.h"
#include "sonoxa/songs/SongLists.h"

namespace sonoxatest {

// Applies the pool's results to the lists until it has read every song asked of it, as the
// window does when the pool wakes it. Returns the song-list files' songs held back.
inline int applyAllSongDetails(sonoxa::SongLists& lists, sonoxa::SongDetailsPool& pool,
                               bool mayRemove = true) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int heldBack = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // Idle means no result is left to take after this round.
        const bool idle = pool.idle();
        heldBack += lists.applyDetails(pool.takeResults(), mayRemove);
        if (idle) {
            return heldBack;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the details pool did not read its songs";
    return heldBack;
}

}  // namespace sonoxatest
