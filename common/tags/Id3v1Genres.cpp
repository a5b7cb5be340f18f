/*
 * Translates between ID3v1 genre numbers and their names. A number is the position of its name in
 * one fixed table, so the way from number to name is a bounds check and an index. The way back
 * trims the text and searches that table without regard to case, then tries a short list of other
 * spellings. All the data is constant, so the functions share no changing state and need no order
 * of calls.
 */
#include "common/tags/Id3v1Genres.h"

#include <array>
#include <cctype>

namespace tags {

namespace {

// The order is the data: files store the index, so an entry moved, removed or inserted in the
// middle would change the genre of existing songs. Blues is 0, Rock is 17 and Synthpop is 147. The
// array size comes from kGenreCount: too many names do not compile, but too few would leave empty
// names at the end without an error. Spellings matter as well, since id3v1GenreName() returns them
// as they stand here.
constexpr std::array<std::string_view, kGenreCount> kGenres{"Blues",
                                                            "Classic Rock",
                                                            "Country",
                                                            "Dance",
                                                            "Disco",
                                                            "Funk",
                                                            "Grunge",
                                                            "Hip-Hop",
                                                            "Jazz",
                                                            "Metal",
                                                            "New Age",
                                                            "Oldies",
                                                            "Other",
                                                            "Pop",
                                                            "R&B",
                                                            "Rap",
                                                            "Reggae",
                                                            "Rock",
                                                            "Techno",
                                                            "Industrial",
                                                            "Alternative",
                                                            "Ska",
                                                            "Death Metal",
                                                            "Pranks",
                                                            "Soundtrack",
                                                            "Euro-Techno",
                                                            "Ambient",
                                                            "Trip-Hop",
                                                            "Vocal",
                                                            "Jazz+Funk",
                                                            "Fusion",
                                                            "Trance",
                                                            "Classical",
                                                            "Instrumental",
                                                            "Acid",
                                                            "House",
                                                            "Game",
                                                            "Sound Clip",
                                                            "Gospel",
                                                            "Noise",
                                                            "AlternRock",
                                                            "Bass",
                                                            "Soul",
                                                            "Punk",
                                                            "Space",
                                                            "Meditative",
                                                            "Instrumental Pop",
                                                            "Instrumental Rock",
                                                            "Ethnic",
                                                            "Gothic",
                                                            "Darkwave",
                                                            "Techno-Industrial",
                                                            "Electronic",
                                                            "Pop-Folk",
                                                            "Eurodance",
                                                            "Dream",
                                                            "Southern Rock",
                                                            "Comedy",
                                                            "Cult",
                                                            "Gangsta",
                                                            "Top 40",
                                                            "Christian Rap",
                                                            "Pop/Funk",
                                                            "Jungle",
                                                            "Native American",
                                                            "Cabaret",
                                                            "New Wave",
                                                            "Psychedelic",
                                                            "Rave",
                                                            "Showtunes",
                                                            "Trailer",
                                                            "Lo-Fi",
                                                            "Tribal",
                                                            "Acid Punk",
                                                            "Acid Jazz",
                                                            "Polka",
                                                            "Retro",
                                                            "Musical",
                                                            "Rock & Roll",
                                                            "Hard Rock",
                                                            "Folk",
                                                            "Folk-Rock",
                                                            "National Folk",
                                                            "Swing",
                                                            "Fast Fusion",
                                                            "Bebob",
                                                            "Latin",
                                                            "Revival",
                                                            "Celtic",
                                                            "Bluegrass",
                                                            "Avantgarde",
                                                            "Gothic Rock",
                                                            "Progressive Rock",
                                                            "Psychedelic Rock",
                                                            "Symphonic Rock",
                                                            "Slow Rock",
                                                            "Big Band",
                                                            "Chorus",
                                                            "Easy Listening",
                                                            "Acoustic",
                                                            "Humour",
                                                            "Speech",
                                                            "Chanson",
                                                            "Opera",
                                                            "Chamber Music",
                                                            "Sonata",
                                                            "Symphony",
                                                            "Booty Bass",
                                                            "Primus",
                                                            "Porn Groove",
                                                            "Satire",
                                                            "Slow Jam",
                                                            "Club",
                                                            "Tango",
                                                            "Samba",
                                                            "Folklore",
                                                            "Ballad",
                                                            "Power Ballad",
                                                            "Rhythmic Soul",
                                                            "Freestyle",
                                                            "Duet",
                                                            "Punk Rock",
                                                            "Drum Solo",
                                                            "A Cappella",
                                                            "Euro-House",
                                                            "Dance Hall",
                                                            "Goa",
                                                            "Drum & Bass",
                                                            "Club-House",
                                                            "Hardcore Techno",
                                                            "Terror",
                                                            "Indie",
                                                            "BritPop",
                                                            "Negerpunk",
                                                            "Polsk Punk",
                                                            "Beat",
                                                            "Christian Gangsta Rap",
                                                            "Heavy Metal",
                                                            "Black Metal",
                                                            "Crossover",
                                                            "Contemporary Christian",
                                                            "Christian Rock",
                                                            "Merengue",
                                                            "Salsa",
                                                            "Thrash Metal",
                                                            "Anime",
                                                            "JPop",
                                                            "Synthpop"};

// Spellings of the song dialog and of other tools that differ from the standard names.
struct Alias {
    // Compared through sameName() like the standard names, so one spelling covers its upper and
    // lower case forms. It must have no spaces at either end, because the text looked up has been
    // trimmed and such an entry could not match.
    std::string_view name;
    // An index into kGenres. Nothing checks it against the table, so it has to be kept in step by
    // hand.
    int number;
};
// These lead to Folk-Rock, Trip-Hop, Psychedelic and Bebob in the table. They work in one
// direction only: "Bebop" is found as 85, but 85 is turned back into "Bebob". A further spelling
// needs just another entry, as the array takes its size from the list.
constexpr std::array kAliases{Alias{"Folk/Rock", 81}, Alias{"Trip-Ho", 27},
                              Alias{"Psychadelic", 67}, Alias{"Bebop", 85}};

// Returns a view into the caller's text, without a copy, so the result is valid only as long as
// that text is. Spaces inside the name stay: "  Hard Rock " becomes "Hard Rock".
std::string_view trimmed(std::string_view text) {
    // The cast is needed because std::isspace is undefined for negative values, which a plain char
    // can hold for bytes above 127, such as those of UTF-8 letters. Text made only of spaces is
    // used up by this loop, and the empty test keeps front() and back() from being called on
    // nothing.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    return text;
}

// Compares byte by byte and ignores case as std::tolower sees it in the current C locale.
// Punctuation has to agree: "hip-hop" matches "Hip-Hop", but "HipHop" does not.
bool sameName(std::string_view a, std::string_view b) {
    // Besides being quick, this makes a[i] and b[i] valid for the whole loop, and it stops "Rock"
    // from matching the start of "Rock & Roll".
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Both sides go through unsigned char for the same reason as in trimmed(): std::tolower is
        // undefined for negative values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view id3v1GenreName(int number) {
    // Both ends are checked before the cast to an unsigned index, so -1 or the 255 that
    // Id3v1Block() writes for an unknown genre gives an empty view. Names that are found point at
    // string literals and stay valid for the whole run of the program.
    return number >= 0 && number < kGenreCount ? kGenres[static_cast<std::size_t>(number)]
                                               : std::string_view();
}

// The result is optional because 0 is a real genre, Blues, and cannot stand for "not found".
// Id3v1Block() turns the missing value into 255.
std::optional<int> id3v1GenreNumber(std::string_view name) {
    name = trimmed(name);
    // Tested after trimming, so a genre of nothing but spaces counts as none and skips both
    // searches.
    if (name.empty()) {
        return std::nullopt;
    }
    // A plain search from 0 upwards, where the first match wins. It compares at most 148 short
    // names, and most of them already fail on their length.
    for (int number = 0; number < kGenreCount; ++number) {
        if (sameName(kGenres[static_cast<std::size_t>(number)], name)) {
            return number;
        }
    }
    // The other spellings come second, so a standard name always takes precedence over an alias.
    // "psychadelic" matches nothing in the table, reaches this loop and gives 67.
    for (const auto& alias : kAliases) {
        if (sameName(alias.name, name)) {
            return alias.number;
        }
    }
    // A name that neither list holds is not guessed at: "Rock Ballad" gives no number, although
    // "Rock" and "Ballad" are both in the table.
    return std::nullopt;
}

}  // namespace tags
