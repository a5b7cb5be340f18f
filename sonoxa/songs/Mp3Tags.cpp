/*
 * Saves edited song fields into an MP3's ID3v1 tag and, where needed, its ID3v2 tag. The edits are
 * what differs from the ID3v1 tag, and they are first tried on the ID3v2 tag in memory. If that
 * changes nothing, only the ID3v1 tag is written, in place; otherwise both tags are written into a
 * copy that replaces the file. An ID3v2 tag is added only when a text does not fit ID3v1.
 */
#include "sonoxa/songs/Mp3Tags.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>

#include <algorithm>
#include <functional>
#include <string>

#include "common/tags/Id3v1Genres.h"
#include "common/tags/TagText.h"
#include "sonoxa/songs/StagedCopy.h"

namespace sonoxa {

namespace {

using TagLib::ID3v2::Tag;

// What the ID3v2 tag gets: the edits, and in a tag that is added first the ID3v1 tag's texts.
struct Id3v2Change {
    // Stays empty when the file has no ID3v1 tag, and is used only when an ID3v2 tag is added.
    TagEdits fromId3v1;
    TagEdits edits;
    // Allows a new ID3v2 tag; without it a file that has none is left so.
    bool add = false;
};

TagLib::String utf8(const std::string& text) {
    return {text, TagLib::String::UTF8};
}

// The year is a text in ID3v1 ("199x" too), a date frame here; TagLib reads 2.3's TYER as one.
TagLib::String yearOf(const Tag& tag) {
    const auto& frames = tag.frameList("TDRC");
    return frames.isEmpty() ? TagLib::String() : frames.front()->toString();
}

void setYear(Tag& tag, const TagLib::String& year) {
    // The old frames go first, so one date is left at most; an empty year leaves none. The tag
    // owns the new frame.
    tag.removeFrames("TDRC");
    if (!year.isEmpty()) {
        auto* frame = new TagLib::ID3v2::TextIdentificationFrame("TDRC", TagLib::String::UTF8);
        frame->setText(year);
        tag.addFrame(frame);
    }
}

// One field's text in the tag, changed when it reads otherwise; true when it was.
template <typename Get, typename Set>
bool put(Tag& tag, const std::string& wanted, Get get, Set set) {
    // Both sides are compared as UTF-8, which is what to8Bit(true) returns.
    if (get(tag).to8Bit(true) == wanted) {
        return false;
    }
    set(tag, utf8(wanted));
    return true;
}

bool putText(Tag& tag, TagField field, const std::string& text) {
    switch (field) {
        case kTagTitle:
            return put(tag, text, std::mem_fn(&Tag::title), std::mem_fn(&Tag::setTitle));
        case kTagArtist:
            return put(tag, text, std::mem_fn(&Tag::artist), std::mem_fn(&Tag::setArtist));
        case kTagAlbum:
            return put(tag, text, std::mem_fn(&Tag::album), std::mem_fn(&Tag::setAlbum));
        case kTagYear:
            return put(tag, text, yearOf, setYear);
        default:
            return put(tag, text, std::mem_fn(&Tag::comment), std::mem_fn(&Tag::setComment));
    }
}

bool putEdits(Tag& tag, const TagEdits& edits) {
    bool changed = false;
    for (const auto& [field, text] : edits.texts) {
        // putText stands before the ||, so it runs for each edit even after one has changed the
        // tag.
        changed = putText(tag, field, text) || changed;
    }
    if (edits.genre) {
        // ID3v1 keeps the genre as a number, ID3v2 takes it as a text, so the number is turned
        // into its name first.
        const std::string name(tags::id3v1GenreName(*edits.genre));
        changed = put(tag, name, std::mem_fn(&Tag::genre), std::mem_fn(&Tag::setGenre)) || changed;
    }
    return changed;
}

// Puts the change into the file's tag in memory; false when it held it already.
bool edit(TagLib::MPEG::File& file, const Id3v2Change& change) {
    // Must be asked before ID3v2Tag(true), which makes the missing tag.
    const bool had = file.isValid() && file.hasID3v2Tag();
    if (!file.isValid() || (!had && !change.add)) {
        return false;
    }
    Tag& tag = *file.ID3v2Tag(true);
    // The ID3v1 texts go in first so that the edits can override them: with an old title "A" and a
    // new one "B" the added tag ends with "B" and keeps the old artist.
    const bool seeded = !had && putEdits(tag, change.fromId3v1);
    return putEdits(tag, change.edits) || seeded;
}

// The ID3v1 tag is written into the copy too, so the file is published with both or neither.
TagWrite rewrite(const std::filesystem::path& path, const Id3v2Change& change,
                 const TagFields& fields, bool chineseLocale) {
    const CopyEditResult result = editThroughCopy(path, [&](const std::filesystem::path& copyPath) {
        {
            // The inner block closes TagLib's file before WriteId3v1Tag opens the same path.
            TagLib::MPEG::File copy(copyPath.c_str(), false);
            // Read before the edit, which may add a tag. A 2.4 tag stays 2.4; an older or a new
            // one is saved as 2.3.
            const bool v4 = copy.hasID3v2Tag() && copy.ID3v2Tag()->header()->majorVersion() == 4;
            edit(copy, change);
            if (!copy.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone,
                           v4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3,
                           TagLib::File::DoNotDuplicate)) {
                return false;
            }
        }
        // Unchanged is a success too, because the ID3v2 tag alone may have needed the edit.
        const TagWrite id3v1 = WriteId3v1Tag(copyPath, fields, chineseLocale);
        return id3v1 != TagWrite::Failed && id3v1 != TagWrite::NotWritable;
    });
    switch (result.outcome) {
        case CopyEdit::Published:
            return TagWrite::Written;
        case CopyEdit::NotRegularFile:
            return TagWrite::NotWritable;
        default:
            return TagWrite::Failed;
    }
}

}  // namespace

TagWrite writeSongTags(const std::filesystem::path& path, const TagFields& fields,
                       bool chineseLocale) {
    if (!isWritableSong(path)) {
        return TagWrite::NotWritable;
    }
    TagFields id3v1;
    const bool tagged = ReadId3v1Tag(path, id3v1, chineseLocale) == 1;
    Id3v2Change change;
    change.edits = tagEditsOf(tagged ? std::optional(id3v1) : std::nullopt, fields);
    if (change.edits.empty()) {
        return WriteId3v1Tag(path, fields, chineseLocale);
    }
    if (tagged) {
        // Compared with no tag, each ID3v1 text that is not empty counts as an edit, which gives
        // the full set to seed a new tag with.
        change.fromId3v1 = tagEditsOf(std::nullopt, id3v1);
    }
    // A title of 40 letters is beyond ID3v1's 30 bytes and asks for an ID3v2 tag; a short one does
    // not.
    change.add =
        std::any_of(change.edits.texts.begin(), change.edits.texts.end(),
                    [&](const auto& e) { return !tags::tagTextFits(e.second, chineseLocale); });
    // Opened read-only, as this edit is a trial in memory and is not saved. When it changes
    // something, rewrite() makes the same edit again in the copy.
    TagLib::FileStream stream(path.c_str(), true);
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!edit(file, change)) {
        return WriteId3v1Tag(path, fields, chineseLocale);
    }
    return rewrite(path, change, fields, chineseLocale);
}

}  // namespace sonoxa
