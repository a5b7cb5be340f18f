#include "sonoxa/songs/Id3v1Tag.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "platform/text/AsciiText.h"
#include "sonoxa/songs/TagText.h"

namespace sonoxa {

namespace {

constexpr std::size_t kTagSize = 128;
using TagBytes = std::array<char, kTagSize>;

struct Field {
    std::size_t offset;
    std::size_t width;
};
constexpr Field kTitle{3, 30};
constexpr Field kArtist{33, 30};
constexpr Field kAlbum{63, 30};
constexpr Field kYear{93, 4};
constexpr Field kComment{97, 30};
constexpr std::size_t kTrackMarker = 97 + 28;  // zero before a track number
constexpr std::size_t kTrack = 97 + 29;
constexpr std::size_t kGenre = 127;

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

bool readAt(int fd, TagBytes& tag, off_t at) {
    std::size_t done = 0;
    while (done < tag.size()) {
        const ssize_t got =
            pread(fd, tag.data() + done, tag.size() - done, at + static_cast<off_t>(done));
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// The tag at the end of an open file, when it has one.
std::optional<TagBytes> tagOf(int fd, off_t size) {
    TagBytes tag{};
    if (size < static_cast<off_t>(kTagSize) ||
        !readAt(fd, tag, size - static_cast<off_t>(kTagSize)) ||
        std::memcmp(tag.data(), "TAG", 3) != 0) {
        return std::nullopt;
    }
    return tag;
}

std::span<const char> bytesOf(const TagBytes& tag, Field field) {
    return {tag.data() + field.offset, field.width};
}

bool hasTrack(const TagBytes& tag) {
    return tag[kTrackMarker] == 0 && tag[kTrack] != 0;
}

Field fieldOf(TagField which) {
    switch (which) {
        case kTagTitle:
            return kTitle;
        case kTagArtist:
            return kArtist;
        case kTagAlbum:
            return kAlbum;
        case kTagYear:
            return kYear;
        default:
            return kComment;
    }
}

void put(TagBytes& tag, TagField which, const std::string& text, bool chineseLocale) {
    const Field field = fieldOf(which);
    const auto bytes = encodeTagText(text, field.width, chineseLocale);
    std::fill_n(tag.begin() + static_cast<std::ptrdiff_t>(field.offset), field.width, '\0');
    std::copy(bytes.begin(), bytes.end(), tag.begin() + static_cast<std::ptrdiff_t>(field.offset));
}

}  // namespace

TagEdits tagEditsOf(const std::optional<TagFields>& tag, const TagFields& wanted) {
    TagEdits edits;
    for (const auto& [which, member] : {std::pair{kTagTitle, &TagFields::title},
                                        {kTagArtist, &TagFields::artist},
                                        {kTagAlbum, &TagFields::album},
                                        {kTagYear, &TagFields::year},
                                        {kTagComment, &TagFields::comment}}) {
        const std::string& text = wanted.*member;
        if (text.empty() ? (wanted.cleared & which) != 0 : !tag || text != (*tag).*member) {
            edits.texts.emplace_back(which, text);
        }
    }
    if (wanted.genre ? !tag || wanted.genre != tag->genre : (wanted.cleared & kTagGenre) != 0) {
        edits.genre = wanted.genre.value_or(kNoGenre);
    }
    return edits;
}

bool isWritableSong(const std::filesystem::path& path) {
    struct stat info {};
    // Regular files with a write bit only: root ignores permissions, the user's wish not.
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0;
}

bool hasMp3Extension(std::string_view path) {
    const auto dot = path.rfind('.');
    return dot != std::string_view::npos &&
           platform::sameIgnoringAsciiCase(path.substr(dot + 1), "mp3");
}

std::optional<TagFields> parseId3v1Tag(std::span<const char, kTagSize> bytes, bool chineseLocale) {
    TagBytes tag{};
    std::copy(bytes.begin(), bytes.end(), tag.begin());
    if (std::memcmp(tag.data(), "TAG", 3) != 0) {
        return std::nullopt;
    }
    const bool track = hasTrack(tag);
    TagFields fields;
    fields.title = decodeTagText(bytesOf(tag, kTitle), chineseLocale);
    fields.artist = decodeTagText(bytesOf(tag, kArtist), chineseLocale);
    fields.album = decodeTagText(bytesOf(tag, kAlbum), chineseLocale);
    fields.year = decodeTagText(bytesOf(tag, kYear), chineseLocale);
    fields.comment =
        decodeTagText(bytesOf(tag, track ? Field{kComment.offset, 28} : kComment), chineseLocale);
    fields.genre = static_cast<unsigned char>(tag[kGenre]);
    if (track) {
        fields.track = static_cast<unsigned char>(tag[kTrack]);
    }
    return fields;
}

int ReadId3v1Tag(const std::filesystem::path& path, TagFields& fields, bool chineseLocale) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        return 0;
    }
    const auto tag = tagOf(file.get(), info.st_size);
    if (!tag) {
        return 0;
    }
    fields = *parseId3v1Tag(*tag, chineseLocale);
    return 1;
}

TagWrite WriteId3v1Tag(const std::filesystem::path& path, const TagFields& fields,
                       bool chineseLocale) {
    if (!isWritableSong(path)) {
        return TagWrite::NotWritable;
    }
    const Descriptor file(open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return TagWrite::NotWritable;
    }
    const auto old = tagOf(file.get(), info.st_size);
    const TagEdits edits =
        tagEditsOf(old ? parseId3v1Tag(*old, chineseLocale) : std::nullopt, fields);
    const bool nothing = std::all_of(edits.texts.begin(), edits.texts.end(),
                                     [](const auto& edit) { return edit.second.empty(); }) &&
                         !fields.genre && !fields.track;
    if (!old && nothing) {
        return TagWrite::Unchanged;  // no empty tag is added
    }
    TagBytes tag{};
    if (old) {
        tag = *old;
    } else {
        std::memcpy(tag.data(), "TAG", 3);
        tag[kGenre] = static_cast<char>(kNoGenre);
    }
    const bool hadTrack = old && hasTrack(*old);
    const char oldTrack = tag[kTrack];
    for (const auto& [which, text] : edits.texts) {
        put(tag, which, text, chineseLocale);
    }
    if (edits.genre) {
        tag[kGenre] = static_cast<char>(std::clamp(*edits.genre, 0, 255));
    }
    // The track lives in the comment's last two bytes, while the comment leaves them free.
    const std::optional<int> track = fields.track ? fields.track
                                     : hadTrack
                                         ? std::optional<int>(static_cast<unsigned char>(oldTrack))
                                         : std::nullopt;
    if (track && *track > 0 && tag[kTrackMarker] == 0) {
        tag[kTrackMarker] = 0;
        tag[kTrack] = static_cast<char>(std::clamp(*track, 1, 255));
    }
    if (old && *old == tag) {
        return TagWrite::Unchanged;
    }
    const off_t at = old ? info.st_size - static_cast<off_t>(kTagSize) : info.st_size;
    std::size_t done = 0;
    while (done < tag.size()) {
        const ssize_t put =
            pwrite(file.get(), tag.data() + done, tag.size() - done, at + static_cast<off_t>(done));
        if (put <= 0) {
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    if (done < tag.size() || fsync(file.get()) != 0) {
        if (!old) {
            // A part of a tag at the end would be taken for song bytes by later saves.
            (void)ftruncate(file.get(), info.st_size);
        }
        return TagWrite::Failed;
    }
    return TagWrite::Written;
}

}  // namespace sonoxa
