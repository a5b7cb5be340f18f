/*
 * Gets the row's texts out of a job's tagText and lays them over the source's tags.
 * rowTextsFromTagText splits the text and skips the leading settings; withRowTexts then decides
 * field by field, through putOver, whether the row's text replaces the source's.
 */
#include "components/engine/server/TagFields.h"

#include <array>
#include <vector>

namespace xevo {

namespace {

constexpr char kSeparator = '\x01';

std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto at = text.find(kSeparator);
        // When no separator is left, substr takes the whole rest, so an empty text still gives one
        // empty field.
        fields.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return fields;
        }
        text.remove_prefix(at + 1);
    }
}

void putOver(std::string& source, const std::string& row) {
    // Row "Long Ti" leaves source "Long Title" alone; "Long Tale" replaces it.
    const bool cutCopy = row.size() < source.size() && source.starts_with(row);
    if (!row.empty() && !cutCopy) {
        source = row;
    }
}

}  // namespace

tags::SongTags rowTextsFromTagText(TargetType type, std::string_view tagText) {
    tags::SongTags row;
    if (tagText.empty()) {
        return row;
    }
    // RA: audiences and content; WMA: its profile; the others a blank. None is a tag.
    const std::size_t settings = type == TargetType::Ra ? 2 : 1;
    const std::array<std::string*, 4> into{&row.title, &row.artist, &row.copyright, &row.comment};
    const auto fields = splitFields(tagText);
    for (std::size_t i = 0; i < into.size() && settings + i < fields.size(); ++i) {
        const std::string_view value = fields[settings + i];
        if (value != " ") {
            into[i]->assign(value);
        }
    }
    return row;
}

tags::SongTags withRowTexts(tags::SongTags source, const tags::SongTags& row) {
    putOver(source.title, row.title);
    putOver(source.artist, row.artist);
    putOver(source.copyright, row.copyright);
    putOver(source.comment, row.comment);
    return source;
}

}  // namespace xevo
