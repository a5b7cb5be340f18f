/*
 * Writes loudness gains and peaks into a finished song file in the form its type uses. The levels
 * become name and value pairs, and the target type picks the writer that stores them. For the
 * types TagLib opens, the writer edits a copy that then takes the target's place; a DAC file has
 * its leading ID3v2 tag rebuilt and replaced instead. Both ways end in outcomeOf, which turns the
 * result of the copy into the one the caller sees.
 */
#include "sonoxa/songs/LoudnessTags.h"

#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "common/loudness/LoudnessGains.h"
#include "common/tags/Id3v2Tag.h"
#include "common/tags/TagEntries.h"
#include "platform/media/MediaTags.h"
#include "sonoxa/songs/StagedCopy.h"

namespace sonoxa {

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

// replayGainEntries picks these by index: track gain, track peak, album gain, album peak.
// writeOpus walks the whole list to remove them.
constexpr std::array<const char*, 4> kReplayGainNames = {
    "REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_PEAK", "REPLAYGAIN_ALBUM_GAIN",
    "REPLAYGAIN_ALBUM_PEAK"};
constexpr const char* kItunesFreeform = "----:com.apple.iTunes:";

TagLib::String text(const std::string& utf8) {
    return {utf8, TagLib::String::UTF8};
}

// The album pair is added only when an album level is given. Without one the writers get no album
// names, and so leave album values already in the file alone.
Entries replayGainEntries(const LoudnessLevel& track, const std::optional<LoudnessLevel>& album) {
    Entries entries = {
        {kReplayGainNames[0], loudness::replayGainText(loudness::replayGainDb(track.lufs))},
        {kReplayGainNames[1], loudness::replayPeakText(track.truePeak)}};
    if (album) {
        entries.emplace_back(kReplayGainNames[2],
                             loudness::replayGainText(loudness::replayGainDb(album->lufs)));
        entries.emplace_back(kReplayGainNames[3], loudness::replayPeakText(album->truePeak));
    }
    return entries;
}

// Opus players take the gain in Q7.8 and no peak; REPLAYGAIN_* is not Opus's.
Entries r128Entries(const LoudnessLevel& track, const std::optional<LoudnessLevel>& album) {
    // Q7.8 is the gain in 256ths of a dB, written as a plain integer: -2.5 dB becomes "-640".
    Entries entries = {{"R128_TRACK_GAIN", std::to_string(loudness::r128GainQ78(track.lufs))}};
    if (album) {
        entries.emplace_back("R128_ALBUM_GAIN", std::to_string(loudness::r128GainQ78(album->lufs)));
    }
    return entries;
}

// TagLib takes a file it cannot read as sound for an empty one; such a file gets no tags.
bool readsAsSound(const TagLib::File& file) {
    // audioProperties() may be null, so it is tested before the sample rate is asked for.
    return file.isValid() && file.audioProperties() != nullptr &&
           file.audioProperties()->sampleRate() > 0;
}

void putUserTexts(TagLib::ID3v2::Tag& tag, const Entries& entries) {
    for (const auto& [name, value] : entries) {
        // A tag may hold several TXXX frames of one description, and find() returns one at a time,
        // so the loop runs until none is left. Otherwise a player could pick up an old value
        // beside the new one.
        while (auto* old = TagLib::ID3v2::UserTextIdentificationFrame::find(&tag, text(name))) {
            tag.removeFrame(old);
        }
        auto* frame = new TagLib::ID3v2::UserTextIdentificationFrame(TagLib::String::Latin1);
        frame->setDescription(text(name));
        frame->setText(text(value));
        // The tag takes ownership of the frame and deletes it, so it is not freed here.
        tag.addFrame(frame);
    }
}

void putComments(TagLib::Ogg::XiphComment& comment, const Entries& entries) {
    for (const auto& [name, value] : entries) {
        // The last argument replaces earlier fields of that name; with false a second run would
        // add a second value.
        comment.addField(text(name), text(value), true);
    }
}

// The engine's ID3v2.3, and its ID3v1 tag left as it is.
bool writeMp3(const fs::path& copy, const Entries& entries) {
    TagLib::MPEG::File file(copy.c_str());
    if (!readsAsSound(file)) {
        return false;
    }
    putUserTexts(*file.ID3v2Tag(true), entries);
    // The version is given because TagLib would otherwise save ID3v2.4. DoNotDuplicate keeps it
    // from copying texts between the ID3v1 and ID3v2 tags.
    return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3,
                     TagLib::File::DoNotDuplicate);
}

// An "id3 " chunk beside the RIFF INFO list, which stays as it is. FFmpeg reads the INFO list
// alone when there is one, foobar2000 the chunk: a new chunk starts with the list's texts, so
// either shows the song.
bool writeWav(const fs::path& copy, const Entries& entries) {
    TagLib::RIFF::WAV::File file(copy.c_str());
    if (!readsAsSound(file)) {
        return false;
    }
    if (!file.hasID3v2Tag()) {
        // With false, duplicate() fills only the fields that are empty in the target. It must run
        // before the save, after which the file has an ID3v2 chunk and this branch is skipped.
        TagLib::Tag::duplicate(file.InfoTag(), file.ID3v2Tag(), false);
    }
    putUserTexts(*file.ID3v2Tag(), entries);
    return file.save(TagLib::RIFF::WAV::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3);
}

bool writeFlac(const fs::path& copy, const Entries& entries) {
    TagLib::FLAC::File file(copy.c_str());
    if (!readsAsSound(file)) {
        return false;
    }
    // Passing true makes the comment block when the file has none, so the pointer can be followed.
    putComments(*file.xiphComment(true), entries);
    return file.save();
}

bool writeVorbis(const fs::path& copy, const Entries& entries) {
    TagLib::Ogg::Vorbis::File file(copy.c_str());
    if (!readsAsSound(file)) {
        return false;
    }
    putComments(*file.tag(), entries);
    return file.save();
}

bool writeOpus(const fs::path& copy, const Entries& entries) {
    TagLib::Ogg::Opus::File file(copy.c_str());
    if (!readsAsSound(file)) {
        return false;
    }
    // Gains left from another program would stand beside the R128 ones and might be applied
    // instead of them or on top, so all four names go first.
    for (const char* name : kReplayGainNames) {
        file.tag()->removeFields(name);
    }
    putComments(*file.tag(), entries);
    return file.save();
}

bool writeMp4(const fs::path& copy, const Entries& entries) {
    TagLib::MP4::File file(copy.c_str());
    if (!readsAsSound(file)) {
        return false;
    }
    for (const auto& [name, value] : entries) {
        // The full key reads "----:com.apple.iTunes:REPLAYGAIN_TRACK_GAIN"; setItem replaces an
        // item that has the same key.
        file.tag()->setItem(kItunesFreeform + text(name), TagLib::StringList(text(value)));
    }
    return file.save();
}

bool writeAsf(const fs::path& copy, const Entries& entries) {
    TagLib::ASF::File file(copy.c_str());
    if (!readsAsSound(file)) {
        return false;
    }
    for (const auto& [name, value] : entries) {
        // setAttribute drops the earlier values of that name, so a repeated run leaves one.
        file.tag()->setAttribute(text(name), TagLib::ASF::Attribute(text(value)));
    }
    return file.save();
}

using Writer = bool (*)(const fs::path&, const Entries&);

// `refusal` is the reason when the edit itself returned false, since a writer gives no more than a
// bool. For the other failures the copy step brings its own reason.
LoudnessTagResult outcomeOf(const CopyEditResult& copy, const char* refusal) {
    switch (copy.outcome) {
        case CopyEdit::Published:
            return {LoudnessTagOutcome::Written, {}};
        case CopyEdit::EditRefused:
            return {LoudnessTagOutcome::Failed, refusal};
        default:
            return {LoudnessTagOutcome::Failed, copy.reason};
    }
}

// The writer sees only the path of the copy. When it returns false, the result is EditRefused and
// the text below becomes the reason.
LoudnessTagResult writeThroughTagLib(const fs::path& target, Writer writer,
                                     const Entries& entries) {
    return outcomeOf(
        editThroughCopy(target, [&](const fs::path& copy) { return writer(copy, entries); }),
        "TagLib cannot read it or could not save its tags");
}

// The size of the ID3v2 tag the bytes start with (0 without one), or none when what follows it
// is no ADTS frame: a damaged DAC gets no tag.
std::optional<std::uint64_t> leadingTagSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 10> header{};
    // A file of fewer than ten bytes cannot hold the header and ends here.
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return std::nullopt;
    }
    std::uint64_t size = 0;
    if (header[0] == 'I' && header[1] == 'D' && header[2] == '3') {
        // Ten bytes of header, a footer when flagged, and the body's size, 7 bits to a byte.
        size = (header[5] & 0x10U) != 0 ? 20 : 10;
        // The top bit of each size byte is masked off. Size bytes 00 00 02 01 give 2 * 128 + 1 =
        // 257, and with the ten header bytes the sound starts at 267.
        for (std::size_t i = 6; i < 10; ++i) {
            size += std::uint64_t{header[i] & 0x7FU} << (7 * (9 - i));
        }
    }
    std::array<unsigned char, 2> sync{};
    in.seekg(static_cast<std::streamoff>(size));
    // The mask checks the sync bits and that the layer bits are 0, and passes over the version and
    // checksum bits. FF F1 and FF F9 are accepted; FF FB, an MP3 frame, is refused. A tag size
    // that points past the end makes the read fail and gives none too.
    if (!in.read(reinterpret_cast<char*>(sync.data()), sync.size()) || sync[0] != 0xFF ||
        (sync[1] & 0xF6) != 0xF0) {
        return std::nullopt;
    }
    return size;
}

// TagLib opens no ADTS stream: the leading tag is made anew from what it says, as the engine
// made it, with the TXXX frames after its texts.
LoudnessTagResult writeDac(const fs::path& target, const Entries& entries) {
    const auto oldSize = leadingTagSize(target);
    if (!oldSize) {
        return {LoudnessTagOutcome::Failed, "it does not start as a DAC file does"};
    }
    // The old texts and picture are read before the tag is replaced, since the new tag is built
    // from nothing else.
    const platform::media::MediaTags read = platform::media::readMediaTags(target);
    tags::SongTags song = tags::songTagsFromEntries(read.entries);
    if (read.picture) {
        song.cover = tags::CoverArt{read.picture->mimeType, read.picture->data, read.picture->width,
                                    read.picture->height};
    }
    // `oldSize` tells how many leading bytes the new tag takes the place of; it is 0 when the file
    // starts with its first frame.
    return outcomeOf(replaceLeadingBytes(target, tags::Id3v2Tag(song, entries), *oldSize), "");
}

}  // namespace

LoudnessTagResult writeLoudnessTags(const fs::path& target, TargetType type,
                                    const LoudnessLevel& track,
                                    const std::optional<LoudnessLevel>& album) {
    const Entries replayGain = replayGainEntries(track, album);
    // Without a default label the compiler can warn when a new target type is not handled.
    // RealAudio leaves the switch and reaches the return below it.
    switch (type) {
        case TargetType::Mp3:
            return writeThroughTagLib(target, writeMp3, replayGain);
        case TargetType::Wav:
            return writeThroughTagLib(target, writeWav, replayGain);
        case TargetType::Flac:
            return writeThroughTagLib(target, writeFlac, replayGain);
        case TargetType::Vorbis:
            return writeThroughTagLib(target, writeVorbis, replayGain);
        case TargetType::Opus:
            return writeThroughTagLib(target, writeOpus, r128Entries(track, album));
        case TargetType::Alac:
        case TargetType::Aac:
            return writeThroughTagLib(target, writeMp4, replayGain);
        case TargetType::Wma:
            return writeThroughTagLib(target, writeAsf, replayGain);
        case TargetType::Dac:
            return writeDac(target, replayGain);
        case TargetType::Ra:
            break;
    }
    return {LoudnessTagOutcome::CannotCarry, "RealAudio carries no loudness tags"};
}

}  // namespace sonoxa
