/*
 * Reads and writes the 128-byte ID3v1 tag at the end of a song file. A read checks the last 128
 * bytes for the tag's mark and decodes its fixed-width fields. A write reads the old tag the same
 * way, reduces the wanted fields to the edits that differ from it, applies these to the old bytes
 * or to an empty tag, and touches the file only when the bytes changed. Fields without an edit
 * thus keep their exact bytes, even where decoding and encoding them again would give others.
 */
#include "sonoxa/songs/Id3v1Tag.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <span>

#include "common/tags/TagText.h"
#include "platform/text/AsciiText.h"

namespace sonoxa {

namespace {

namespace id3v1 = tags::id3v1;
using id3v1::kTagBytes;
using id3v1::TagBytes;

// Owns one file descriptor and closes it on each way out of a function. Copying is deleted because
// two owners would close the same number twice; a failed open (-1) may be held and is not closed.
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

// Fills the whole tag from offset `at`. pread may return fewer bytes than asked, so the loop goes
// on from `done`; an error or the end of the file before 128 bytes gives false.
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
    // The size is tested first, as a file of under 128 bytes would give a negative offset.
    if (size < static_cast<off_t>(kTagBytes) ||
        !readAt(fd, tag, size - static_cast<off_t>(kTagBytes)) || !id3v1::isTag(tag)) {
        return std::nullopt;
    }
    return tag;
}

// Covers the text fields only: the genre is a number, written with putGenre, and must not be
// passed here, where it would fall to the comment.
id3v1::Field fieldOf(TagField which) {
    switch (which) {
        case kTagTitle:
            return id3v1::kTitle;
        case kTagArtist:
            return id3v1::kArtist;
        case kTagAlbum:
            return id3v1::kAlbum;
        case kTagYear:
            return id3v1::kYear;
        default:
            return id3v1::kComment;
    }
}

void put(TagBytes& tag, TagField which, const std::string& text, bool chineseLocale) {
    const id3v1::Field field = fieldOf(which);
    id3v1::putField(tag, field, tags::encodeTagText(text, field.width, chineseLocale));
}

}  // namespace

// Without a tag each text that is not empty becomes an edit; with one, only a text that differs
// from it. An empty text is an edit only when its bit in `cleared` is set. With a tag titled "A",
// wanting "B" gives the edit "B", wanting "" gives none, and wanting "" with kTagTitle cleared
// gives "".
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
    // The genre follows the same rule, with an absent number in the place of the empty text and
    // kNoGenre as the edit that clears.
    if (wanted.genre ? !tag || wanted.genre != tag->genre : (wanted.cleared & kTagGenre) != 0) {
        edits.genre = wanted.genre.value_or(kNoGenre);
    }
    return edits;
}

bool isWritableSong(const std::filesystem::path& path) {
    // lstat looks at the link itself, so a symbolic link fails the S_ISREG test even when it leads
    // to a regular file.
    struct stat info {};
    // Regular files with a write bit only: root ignores permissions, the user's wish not.
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0;
}

bool hasMp3Extension(std::string_view path) {
    const auto dot = path.rfind('.');
    return dot != std::string_view::npos &&
           platform::sameIgnoringAsciiCase(path.substr(dot + 1), "mp3");
}

std::optional<TagFields> parseId3v1Tag(std::span<const char, kTagBytes> bytes, bool chineseLocale) {
    if (!id3v1::isTag(bytes)) {
        return std::nullopt;
    }
    TagBytes tag{};
    std::copy(bytes.begin(), bytes.end(), tag.begin());
    const auto text = [&](id3v1::Field field) {
        return tags::decodeTagText(id3v1::fieldBytes(tag, field), chineseLocale);
    };
    TagFields fields;
    // The track is read before the comment because it decides the comment's width: with a track,
    // the last two of the 30 bytes are not text.
    fields.track = id3v1::trackOf(tag);
    fields.title = text(id3v1::kTitle);
    fields.artist = text(id3v1::kArtist);
    fields.album = text(id3v1::kAlbum);
    fields.year = text(id3v1::kYear);
    fields.comment = text(fields.track ? id3v1::kCommentBesideTrack : id3v1::kComment);
    fields.genre = id3v1::genreOf(tag);
    return fields;
}

int ReadId3v1Tag(const std::filesystem::path& path, TagFields& fields, bool chineseLocale) {
    struct stat info {};
    // stat follows links, so a linked song can be read though isWritableSong refuses to write it.
    // On each return of 0 `fields` is left untouched.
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
    // tagOf has already found the mark in these bytes, so the parse yields a value.
    fields = *parseId3v1Tag(*tag, chineseLocale);
    return 1;
}

TagWrite WriteId3v1Tag(const std::filesystem::path& path, const TagFields& fields,
                       bool chineseLocale) {
    if (!isWritableSong(path)) {
        return TagWrite::NotWritable;
    }
    // The path may have changed since isWritableSong looked at it, so O_NOFOLLOW refuses a link
    // here and fstat checks the file that was really opened.
    const Descriptor file(open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return TagWrite::NotWritable;
    }
    const auto old = tagOf(file.get(), info.st_size);
    const TagEdits edits =
        tagEditsOf(old ? parseId3v1Tag(*old, chineseLocale) : std::nullopt, fields);
    // Clearing counts as nothing to write: an untagged file with only kTagGenre in `cleared` has
    // kNoGenre as its genre edit, yet gets no tag. That is why `fields.genre` is tested and not
    // `edits.genre`.
    const bool nothing = std::all_of(edits.texts.begin(), edits.texts.end(),
                                     [](const auto& edit) { return edit.second.empty(); }) &&
                         !fields.genre && !fields.track;
    if (!old && nothing) {
        return TagWrite::Unchanged;  // no empty tag is added
    }
    TagBytes tag = old ? *old : id3v1::emptyTag();
    for (const auto& [which, text] : edits.texts) {
        put(tag, which, text, chineseLocale);
    }
    if (edits.genre) {
        id3v1::putGenre(tag, *edits.genre);
    }
    // The track stays while the comment leaves its bytes free.
    const std::optional<int> track = fields.track ? fields.track
                                     : old        ? id3v1::trackOf(*old)
                                                  : std::nullopt;
    // This comes after the texts, because an edited comment is written over all 30 bytes, the
    // track's place included.
    if (track && *track > 0) {
        id3v1::putTrack(tag, *track);
    }
    if (old && *old == tag) {
        return TagWrite::Unchanged;
    }
    // A tag is overwritten where it stands, a new one goes behind the last byte: in a file of 5000
    // bytes that is offset 4872 or 5000.
    const off_t at = old ? info.st_size - static_cast<off_t>(kTagBytes) : info.st_size;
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
