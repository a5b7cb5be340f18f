#include "sonoxa/songs/SongProperties.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/text/AsciiText.h"
#include "platform/text/Utf8Text.h"
#include "sonoxa/songs/Id3v1Tag.h"
#include "sonoxa/songs/SongRows.h"

namespace sonoxa {

namespace {

// The dialog's genre names, each with the blank that belongs to it.
constexpr std::array<std::string_view, 115> kDialogGenres = {"Blues ",
                                                             "Classic Rock ",
                                                             "Country ",
                                                             "Dance ",
                                                             "Disco ",
                                                             "Funk ",
                                                             "Grunge ",
                                                             "Hip-Hop ",
                                                             "Jazz ",
                                                             "Metal ",
                                                             "New Age ",
                                                             "Oldies ",
                                                             "Other ",
                                                             "Pop ",
                                                             "R&B ",
                                                             "Rap ",
                                                             "Reggae ",
                                                             "Rock ",
                                                             "Techno ",
                                                             "Industrial ",
                                                             "Alternative ",
                                                             "Folk ",
                                                             "Revival ",
                                                             "Folklore ",
                                                             "Samba ",
                                                             "Chorus ",
                                                             "Tango ",
                                                             "Easy Listening ",
                                                             "Satire ",
                                                             "Club ",
                                                             "Slow Jam ",
                                                             "Primus ",
                                                             "Porn Groove ",
                                                             "Booty Bass ",
                                                             "Symphony ",
                                                             "Chanson ",
                                                             "Sonata ",
                                                             "Chamber Music ",
                                                             "Opera ",
                                                             "Speech ",
                                                             "Humour ",
                                                             "Acoustic ",
                                                             "Big Band ",
                                                             "Slow Rock ",
                                                             "Symphonic Rock ",
                                                             "Psychedelic Rock ",
                                                             "Musical ",
                                                             "Progressive Rock ",
                                                             "Gothic Rock ",
                                                             "Avantgarde ",
                                                             "Celtic ",
                                                             "Bluegrass ",
                                                             "Latin ",
                                                             "Bebob ",
                                                             "Swing ",
                                                             "Folk/Rock ",
                                                             "National Folk ",
                                                             "Ska ",
                                                             "Hard Rock ",
                                                             "Rock & Roll ",
                                                             "Death Metal ",
                                                             "Retro ",
                                                             "Acid Jazz ",
                                                             "Polka ",
                                                             "Acid Punk ",
                                                             "Lo-Fi ",
                                                             "Tribal ",
                                                             "Cabaret ",
                                                             "Trailer ",
                                                             "Showtunes ",
                                                             "Rave ",
                                                             "New Wave ",
                                                             "Psychedelic ",
                                                             "Pop/Funk ",
                                                             "Native American ",
                                                             "Jungle ",
                                                             "Christian Rap ",
                                                             "Comedy ",
                                                             "Top 40 ",
                                                             "Gangsta ",
                                                             "Cult ",
                                                             "Eurodance ",
                                                             "Southern Rock ",
                                                             "Dream ",
                                                             "Pop-Folk ",
                                                             "Gospel ",
                                                             "Electronic ",
                                                             "Techno-Industrial ",
                                                             "Ethnic ",
                                                             "Darkwave ",
                                                             "Gothic ",
                                                             "Meditative ",
                                                             "Soul ",
                                                             "Instrumental Rock ",
                                                             "Instrumental Pop ",
                                                             "Space ",
                                                             "Punk ",
                                                             "Bass ",
                                                             "Noise ",
                                                             "AlternRock ",
                                                             "Pranks ",
                                                             "Game ",
                                                             "Sound Clip ",
                                                             "House ",
                                                             "Instrumental ",
                                                             "Acid ",
                                                             "Classical ",
                                                             "Trance ",
                                                             "Fusion ",
                                                             "Jazz+Funk ",
                                                             "Vocal ",
                                                             "Soundtrack ",
                                                             "Euro-Techno ",
                                                             "Ambient ",
                                                             "Trip-Ho "};

// Texts the dialog hands back keep at most 259 characters on one line: a pasted tab or line
// break would reach a tag as its raw byte.
std::string fieldText(const std::string& text) {
    std::string line(platform::utf8Prefix(text, 259));
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return line;
}

// Lets the table's "Rock " and a plain "Rock" compare equal: the last other character is at index
// 3, so 4 characters are kept. A text of blanks alone becomes empty, and leading blanks stay. The
// result is a view, valid only as long as the text passed in.
std::string_view withoutTrailingBlanks(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// The columns of the fields, in SongPropertyFields' order; -1: none.
struct FieldColumns {
    // Filled by position in columnsOf, so a field moved here must move in both of its lists too;
    // all are ints, and the compiler would not notice a swap.
    int title, artist, album, year, genre, comment, copyright;
};

// The order is that of the fields, not of the columns: for songs it gives 8, 9, 10, 12, 11, 14,
// 13. The year of a song lives in the Acquisition Time column. The URL list has no column for it,
// and callers must test for -1 before using the number.
FieldColumns columnsOf(ListKind kind) {
    if (kind == ListKind::Song) {
        return {songcol::kTitle, songcol::kArtist,  songcol::kAlbum,    songcol::kAcquisitionTime,
                songcol::kGenre, songcol::kComment, songcol::kCopyright};
    }
    return {urlcol::kTitle, urlcol::kArtist,  urlcol::kAlbum,    -1,
            urlcol::kGenre, urlcol::kComment, urlcol::kCopyright};
}

}  // namespace

std::optional<SongPropertyEdit> songPropertiesFor(const SongRows& rows, bool chineseLocale) {
    const int row = rows.firstSelected();
    if (row < 0) {
        return std::nullopt;
    }
    SongPropertyEdit edit;
    edit.kind = rows.kind();
    edit.path = rows.songPath(row);
    const FieldColumns columns = columnsOf(edit.kind);
    const auto column = [&](int index) { return fieldText(rows.text(row, index)); };
    SongPropertyFields& fields = edit.fields;
    fields.title = column(columns.title);
    fields.artist = column(columns.artist);
    fields.album = column(columns.album);
    fields.year = columns.year < 0 ? std::string() : column(columns.year);
    fields.genre = column(columns.genre);
    fields.comment = column(columns.comment);
    fields.copyright = column(columns.copyright);
    TagFields tag;
    if (edit.kind == ListKind::Song && hasMp3Extension(edit.path) &&
        ReadId3v1Tag(edit.path, tag, chineseLocale) == 1) {
        for (auto [field, value] : {std::pair{&fields.title, &tag.title},
                                    {&fields.artist, &tag.artist},
                                    {&fields.album, &tag.album},
                                    {&fields.year, &tag.year}}) {
            if (field->empty()) {
                *field = *value;
            }
        }
    }
    return edit;
}

bool applySongProperties(SongRows& rows, const SongPropertyEdit& edit) {
    if (rows.kind() != edit.kind) {
        return false;
    }
    int row = 0;
    while (row < rows.rowCount() && rows.songPath(row) != edit.path) {
        ++row;
    }
    if (row == rows.rowCount()) {
        return false;
    }
    const FieldColumns columns = columnsOf(edit.kind);
    const SongPropertyFields& fields = edit.fields;
    const struct {
        int column;
        const std::string* text;
        SongPropertyField field;
    } texts[] = {{columns.title, &fields.title, SongPropertyField::kTitle},
                 {columns.artist, &fields.artist, SongPropertyField::kArtist},
                 {columns.album, &fields.album, SongPropertyField::kAlbum},
                 {columns.year, &fields.year, SongPropertyField::kYear},
                 {columns.genre, &fields.genre, SongPropertyField::kGenre},
                 {columns.comment, &fields.comment, SongPropertyField::kComment},
                 {columns.copyright, &fields.copyright, SongPropertyField::kCopyright}};
    for (const auto& [column, text, field] : texts) {
        if (column < 0) {
            continue;
        }
        std::string line = fieldText(*text);
        if (fields.edited.contains(field)) {
            rows.setCleared(row, column, line.empty());
        }
        rows.setText(row, column, std::move(line));
    }
    return true;
}

GenreChoices genreChoicesFor(const std::string& current) {
    GenreChoices choices;
    choices.entries.emplace_back();
    choices.entries.insert(choices.entries.end(), kDialogGenres.begin(), kDialogGenres.end());
    std::sort(choices.entries.begin() + 1, choices.entries.end());
    const std::string_view wanted = withoutTrailingBlanks(current);
    if (wanted.empty()) {
        return choices;
    }
    for (std::size_t i = 1; i < choices.entries.size(); ++i) {
        if (platform::sameIgnoringAsciiCase(withoutTrailingBlanks(choices.entries[i]), wanted)) {
            choices.selected = static_cast<int>(i);
            return choices;
        }
    }
    choices.entries.push_back(current);
    choices.selected = static_cast<int>(choices.entries.size() - 1);
    return choices;
}

}  // namespace sonoxa
