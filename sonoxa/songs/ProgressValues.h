#pragma once

namespace sonoxa {

// A row's progress as a batch reports it: 0 before any batch, 2 ... 99 percent while its song
// converts, and these.
inline constexpr int kProgressWaiting = 1;  // its job is queued
inline constexpr int kProgressConverted = 100;
inline constexpr int kProgressFailed = 1000;

// Whether the row's song has come out of its batch, either way.
constexpr bool progressEnded(int progress) {
    return progress == kProgressConverted || progress == kProgressFailed;
}

}  // namespace sonoxa
