#include "components/engine/server/TagFields.h"

#include <array>

namespace xevo {

namespace {

constexpr char kSeparator = '\x01';

std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto at = text.find(kSeparator);
        fields.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return fields;
        }
        text.remove_prefix(at + 1);
    }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> metadataFromTagText(TargetType type,
                                                                     std::string_view tagText) {
    // WMA: profile; RA: audiences and content. Neither is a tag.
    const std::size_t settings = type == TargetType::Ra ? 2 : 1;
    static constexpr std::array<const char*, 4> kKeys{"title", "author", "copyright", "comment"};
    std::vector<std::pair<std::string, std::string>> metadata;
    if (type != TargetType::Wma && type != TargetType::Ra) {
        return metadata;
    }
    const auto fields = splitFields(tagText);
    for (std::size_t i = 0; i < kKeys.size() && settings + i < fields.size(); ++i) {
        const std::string_view value = fields[settings + i];
        if (!value.empty() && value != " ") {
            metadata.emplace_back(kKeys[i], value);
        }
    }
    return metadata;
}

}  // namespace xevo
