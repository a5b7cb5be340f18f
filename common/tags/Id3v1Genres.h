#pragma once

#include <optional>
#include <string_view>

namespace tags {

// The standard ID3v1 genre numbers and their names (0 ... 147).
inline constexpr int kGenreCount = 148;
// The name of a genre number; empty for one outside the table (255 is "none").
std::string_view id3v1GenreName(int number);
// The number of a genre name, compared without regard to case or outer blanks; the song
// dialog's own spellings ("Folk/Rock", "Trip-Ho", "Psychedelic") name their standard genres.
std::optional<int> id3v1GenreNumber(std::string_view name);

}  // namespace tags
