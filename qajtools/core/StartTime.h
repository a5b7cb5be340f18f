#pragma once

#include <string>

namespace qaj {

// The capture's start time as typed in the hh:mm:ss edit.
struct StartTime {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    int totalSeconds() const { return hours * 3600 + minutes * 60 + seconds; }
    std::string text() const;  // "hh:mm:ss"
    friend bool operator==(const StartTime&, const StartTime&) = default;
};

// Each two-digit field is read as digit arithmetic and capped at 59, hours included.
StartTime parseStartTime(const std::string& text);

// What the edit holds after the user changed it: separators put back in place, anything
// else that is not an 8-character time becomes 00:00:00.
std::string correctStartTimeEdit(const std::string& text);

}  // namespace qaj
