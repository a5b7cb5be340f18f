/*
 * Opens a media file just far enough to read its tags and first cover, and copies them into a
 * MediaTags that outlives the FFmpeg context. Container entries go in first, then one pass over
 * the streams picks the cover and the first sound track's entries.
 */
#include "platform/media/MediaTags.h"

#include "platform/media/FfmpegSupport.h"

namespace platform::media {

namespace {

void addEntries(MediaTags& tags, const AVDictionary* dictionary) {
    // Handing the previous entry back resumes the walk after it, and null ends it. Entries are
    // appended as they come, so a key found in both container and track appears twice.
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)) != nullptr) {
        tags.entries.emplace_back(entry->key, entry->value);
    }
}

std::string pictureType(AVCodecID codec) {
    switch (codec) {
        case AV_CODEC_ID_PNG:
            return "image/png";
        case AV_CODEC_ID_BMP:
            return "image/bmp";
        case AV_CODEC_ID_GIF:
            return "image/gif";
        default:
            return "image/jpeg";
    }
}

}  // namespace

MediaTags readMediaTags(const std::filesystem::path& file) {
    ffmpeg::silenceLibraryLog();
    MediaTags tags;
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, file.c_str(), nullptr, nullptr) < 0) {
        return tags;
    }
    // Owns the context from here on, so it is closed on return.
    const ffmpeg::FormatContextPtr format(opened);
    addEntries(tags, format->metadata);
    bool soundSeen = false;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream& stream = *format->streams[i];
        const bool cover = (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
        // An empty cover is passed over, so a later one can still be taken. The bytes are copied
        // because the packet belongs to the context.
        if (cover && !tags.picture && stream.attached_pic.size > 0) {
            const AVPacket& packet = stream.attached_pic;
            tags.picture = AttachedPicture{pictureType(stream.codecpar->codec_id),
                                           {packet.data, packet.data + packet.size},
                                           stream.codecpar->width,
                                           stream.codecpar->height};
        } else if (!soundSeen && stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            soundSeen = true;
            addEntries(tags, stream.metadata);
        }
    }
    return tags;
}

}  // namespace platform::media
