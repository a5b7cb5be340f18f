// The media the tests share, by name: each file is made once per build tree (TestMedia.h).
// Changing a recipe gives its file a new folder; the cases then read the new one.
#include "tests/support/TestMediaTable.h"

#include <array>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/SourceFormats.h"
#include "tests/support/TaggedSources.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TimedSources.h"

namespace testsupport {

namespace {

using Arguments = std::vector<std::string>;
using Table = std::vector<MediaRecipe>;

// The arguments that open a filter graph as an input. ffmpeg numbers inputs from 0 in the order
// they are given, so where several of these are joined, their order decides what [0:a], [1:v] or
// "-map 4:a" means.
Arguments lavfi(const std::string& graph) {
    return {"-f", "lavfi", "-i", graph};
}

// Puts argument lists end to end in the order given. The order matters: ffmpeg applies options to
// the next file named, so callers put the inputs first and the output's options last.
Arguments join(std::initializer_list<Arguments> parts) {
    Arguments all;
    for (const Arguments& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The seconds are text and go into the graph as written, so a caller decides how they are spelt:
// sine(440, "0.5") gives "sine=frequency=440:duration=0.5". More options can be added with a
// colon, as in ":sample_rate=48000". Without one the filter makes 44100 Hz mono.
std::string sine(int hertz, const std::string& seconds) {
    return "sine=frequency=" + std::to_string(hertz) + ":duration=" + seconds;
}

// Takes `more` by value, so a part's temporary table is moved in and its recipes' strings need not
// be copied.
void append(Table& table, Table more) {
    table.insert(table.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
}

// One sine per channel at kTonePairHertz[channel], the second quieter than the first, so the
// channels can be told apart by pitch and level. `channels` must be 1 or 2, because `amplitudes`
// holds two entries and the loop indexes it unchecked.
MediaRecipe tonePairRecipe(int rate, int channels, const std::string& codec, double seconds) {
    std::string tones = "aevalsrc=exprs=";
    const std::array<const char*, 2> amplitudes{"0.5", "0.2"};
    for (std::size_t channel = 0; channel < static_cast<std::size_t>(channels); ++channel) {
        // aevalsrc takes one expression per channel with a bar between them, so the bar goes
        // before every channel but the first.
        tones += channel == 0 ? "" : "|";
        tones += amplitudes[channel];
        tones += "*sin(2*PI*t*" + std::to_string(kTonePairHertz[channel]) + ")";
    }
    // std::to_string writes a double with six decimals, so 1.5 becomes "1.500000" both here and in
    // the file's name below.
    tones += ":s=" + std::to_string(rate) + ":d=" + std::to_string(seconds);
    // The name carries every parameter, so different requests get different files: 11025, 2,
    // "pcm_s16le", 1.5 gives "tones-11025-2ch-pcm_s16le-1.500000s.wav". tonePairWav() returns this
    // same name.
    return {"tones-" + std::to_string(rate) + "-" + std::to_string(channels) + "ch-" + codec + "-" +
                std::to_string(seconds) + "s.wav",
            join({lavfi(tones), {"-c:a", codec}})};
}

// The sine is made at 44100 Hz mono and then resampled and spread over the channels by the output
// options. Rate 11025 with 2 channels gives "sine440-2s-11025-2ch.wav". No codec is named, so the
// WAV default of 16-bit PCM applies.
MediaRecipe sineWavRecipe(int rate, int channels) {
    return {"sine440-2s-" + std::to_string(rate) + "-" + std::to_string(channels) + "ch.wav",
            join({lavfi(sine(440, "2")),
                  {"-ar", std::to_string(rate), "-ac", std::to_string(channels)}})};
}

// `codec` is the encoder's name and goes into the file name as it is. "libmp3lame", 11025, 1, 48
// gives "sine440-2s-11025-1ch-libmp3lame-48k.mp3".
MediaRecipe sineMpegAudioRecipe(const std::string& codec, int rate, int channels, int kbps) {
    // The container and the extension follow from the encoder: "mp2" keeps its own, and any other
    // codec is taken to make MP3.
    const std::string format = codec == "mp2" ? "mp2" : "mp3";
    return {"sine440-2s-" + std::to_string(rate) + "-" + std::to_string(channels) + "ch-" + codec +
                "-" + std::to_string(kbps) + "k." + format,
            join({lavfi(sine(440, "2")),
                  {"-ar", std::to_string(rate), "-ac", std::to_string(channels), "-c:a", codec,
                   "-b:a", std::to_string(kbps) + "k", "-f", format}})};
}

// Whole seconds print without decimals, so 3 gives "sine300-3s-11025-stereo.wav". The mono sine
// goes to both channels through -ac 2.
MediaRecipe clipSoundRecipe(int seconds) {
    return {"sine300-" + std::to_string(seconds) + "s-11025-stereo.wav",
            join({lavfi(sine(300, std::to_string(seconds))), {"-ar", "11025", "-ac", "2"}})};
}

// The length is a double and prints with six decimals: 0.2 gives "sine523-0.200000s-22050.wav".
// Names written by hand elsewhere, such as "sine523-0.8s-22050.wav", are therefore not reachable
// through albumSongWav().
MediaRecipe albumSongRecipe(double seconds) {
    return {"sine523-" + std::to_string(seconds) + "s-22050.wav",
            join({lavfi(sine(523, std::to_string(seconds))), {"-ar", "22050", "-f", "wav"}})};
}

// No rate is given, so the file keeps the sine filter's 44100 Hz; 4 gives "sine440-4s-stereo.wav".
MediaRecipe stereoToneRecipe(int seconds) {
    return {"sine440-" + std::to_string(seconds) + "s-stereo.wav",
            join({lavfi(sine(440, std::to_string(seconds))), {"-ac", "2"}})};
}

// The decoders' own tests: tones in containers and codecs, damaged and odd files.
Table decodingMedia() {
    // The peak is 0.4 of one 16-bit step, so plain rounding to 16 bits gives silence. In 24 bits
    // the same peak is about 102 steps (0.4 * 256), so the tone survives only where the depth is
    // kept.
    const std::string faint = "aevalsrc=0.4/32768*sin(2*PI*1000*t):s=48000:d=1";
    // Near full scale at 48000 Hz, which can hold tones below 24000 Hz. Of the two pitches used
    // below, 15000 Hz also fits a 44100 Hz stream, while 23000 Hz lies above that stream's limit
    // of 22050 Hz.
    const auto full = [](int hertz) {
        return "aevalsrc=0.9*sin(2*PI*" + std::to_string(hertz) + "*t):s=48000:d=1";
    };
    // FLAC's encoder takes 16-bit or 32-bit samples; s32 is what makes it store more than 16 bits,
    // which the faint tone needs.
    const Arguments deep = {"-c:a", "flac", "-sample_fmt", "s32"};
    // Leaves out the Xing/Info frame that the tool otherwise puts first, so the file does not
    // state its frame count or the encoder's delay and padding.
    const Arguments withoutInfo = {"-c:a", "libmp3lame", "-write_xing", "0"};
    return {
        {"sine440-1s.wav", lavfi(sine(440, "1"))},
        {"sine440-1s-48k-stereo.mp3", join({lavfi(sine(440, "1") + ":sample_rate=48000"),
                                            {"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"}})},
        // Left and right at different pitches, so swapped or mixed channels show.
        {"sine440-660-1s.wav",
         join({lavfi(sine(440, "1")),
               lavfi(sine(660, "1")),
               {"-filter_complex", "[0:a][1:a]join=inputs=2:channel_layout=stereo"}})},
        {"testsrc-sine440-1s.mpg", join({lavfi("testsrc=size=64x48:rate=25:duration=1"),
                                         lavfi(sine(440, "1")),
                                         {"-c:v", "mpeg1video", "-c:a", "mp2", "-ac", "2"}})},
        {"sine440-2s-128k.mp2", join({lavfi(sine(440, "2")), {"-c:a", "mp2", "-b:a", "128k"}})},
        {"red-1s.avi",
         join({lavfi("color=c=red:size=64x48:rate=25:duration=1"), {"-c:v", "mpeg4"}})},
        {"sine440-0.5s-44100-mono-noinfo.mp3",
         join({lavfi(sine(440, "0.5") + ":sample_rate=44100"), {"-ac", "1"}, withoutInfo})},
        {"sine440-0.5s-22050-stereo-noinfo.mp3",
         join({lavfi(sine(440, "0.5") + ":sample_rate=22050"), {"-ac", "2"}, withoutInfo})},
        {"faint1000-48k-24bit.flac", join({lavfi(faint), deep})},
        {"sine15000-48k-24bit.flac", join({lavfi(full(15000)), deep})},
        {"sine23000-48k-24bit.flac", join({lavfi(full(23000)), deep})},
        {"sine440-2s.ogg", join({lavfi(sine(440, "2")), {"-c:a", "libvorbis"}})},
    };
}

// Ten minutes made quickly at a low rate, a chirp resampled, and timestamps that jump.
Table seekingMedia() {
    // The phase is 300*t + 0.5*t*t turns, so the pitch at time t is its slope, 300 + t Hz: 300 Hz
    // at the start, 420 Hz at two minutes and 900 Hz at the end. A measured pitch therefore tells
    // the position to the second, well under the 4000 Hz that a rate of 8000 can hold.
    const Arguments tenMinutes = lavfi("aevalsrc=0.5*sin(2*PI*(300+0.5*t)*t):s=8000:d=600");
    // In the gap file asetpts adds SR, the sample rate, to the timestamps from T = 2 on. Audio
    // timestamps count samples there, so this is one second: the sound from 2 s is stamped 3 s and
    // nothing covers the second between. The comma inside gte() is escaped because a bare one
    // would end the filter.
    Table table = {
        {"glide-600s-8000.wav", join({tenMinutes, {"-c:a", "pcm_s16le"}})},
        {"glide-600s-8000.mp3", join({tenMinutes, {"-c:a", "libmp3lame", "-b:a", "32k"}})},
        {"chirp-2s-48000.wav", join({lavfi(chirp(2)), {"-ar", "48000", "-c:a", "pcm_s16le"}})},
        {"chirp-4s-gap.mka",
         join({lavfi(chirp(4)), {"-af", "asetpts=PTS+gte(T\\,2)*SR", "-c:a", "pcm_s16le"}})},
    };
    // The timed sources bring their own names and complete arguments, so they join the table as
    // they are.
    for (const TimedSource& source : timedSources()) {
        table.push_back({source.name, source.recipe});
    }
    return table;
}

// Pictures whose colour, frame number or aspect the video sampler and the player must keep.
Table pictureMedia() {
    // Two seconds at 25 frames/s whose picture tells its frame number: the left half is grey
    // level (n mod 10), the right half level (n div 10), levels 20 luma steps apart.
    const Arguments counter = lavfi(
        "color=c=black:size=64x48:rate=25:duration=2,format=yuv420p,"
        "geq=lum='32+20*if(lt(X,W/2),mod(N,10),trunc(N/10))':cb=128:cr=128");
    // Red until 0.5 s, blue from then on.
    const Arguments redThenBlue = lavfi(
        "color=c=red:size=64x48:rate=25:duration=1,drawbox=c=blue:t=fill:enable='gte(t,0.5)'");
    // `rgb` is six hex digits without a prefix, such as "d02818". The picture is one flat colour
    // for 25 frames, so any pixel away from coding noise can be compared with it.
    const auto colour = [](const char* rgb) {
        return lavfi(std::string("color=c=0x") + rgb + ":size=64x48:rate=25:duration=1");
    };
    // Full range needs both halves: the scale filter converts the samples to 0-255, and
    // -color_range pc marks the stream so that a decoder reads them that way. With one alone, the
    // values and their label would disagree. A bit rate of 0 lets -crf set a constant quality, and
    // the last two options trade compression for speed.
    const Arguments fullRangeVp9 = {"-vf",          "scale=out_range=full,format=yuv420p",
                                    "-color_range", "pc",
                                    "-c:v",         "libvpx-vp9",
                                    "-crf",         "10",
                                    "-b:v",         "0",
                                    "-deadline",    "realtime",
                                    "-cpu-used",    "8"};
    // Five frames of 64x48 whose pixels have the shape `sar`. The stored size stays the same and
    // the shown width changes: "2/1" is shown as 128x48 and "8/9" as about 57x48.
    const auto grey = [](const char* sar) {
        return join(
            {lavfi(std::string("color=c=gray:size=64x48:rate=25:duration=0.2,setsar=") + sar),
             {"-c:v", "mpeg4"}});
    };
    // Red, green from 1 s, blue from 2 s.
    const Arguments colours = lavfi(
        "color=c=0xff0000:size=64x48:rate=25:duration=3,"
        "drawbox=c=0x00ff00:t=fill:enable='between(t,1,2)',"
        "drawbox=c=0x0000ff:t=fill:enable='gte(t,2)'");
    // A low crf keeps the colours close to the source, and the pixel format is stated so that the
    // encoder does not choose another chroma layout.
    const Arguments h264 = {"-c:v", "libx264", "-crf", "10", "-pix_fmt", "yuv420p"};
    // The counter runs from frame 0 to 49. Frame 37 has a left half of luma 32 + 20*7 = 172 and a
    // right half of 32 + 20*3 = 92. Its files have key frames at most 6 or 12 frames apart, so
    // most frames can be reached only by decoding on from an earlier one. In `colours`, between()
    // includes t = 2, where green is drawn too; blue covers it because its box comes later in the
    // graph.
    return {
        {"counter.mpg",
         join({counter, {"-c:v", "mpeg1video", "-q:v", "2", "-g", "6", "-bf", "2"}})},
        {"counter.mkv", join({counter, {"-c:v", "libx264", "-crf", "12", "-g", "12"}})},
        {"counter.mp4", join({counter, {"-c:v", "libx264", "-crf", "12", "-g", "12"}})},
        {"redblue.mpg", join({redThenBlue, {"-c:v", "mpeg1video", "-q:v", "2"}})},
        {"redblue.mkv", join({redThenBlue, {"-c:v", "libx264"}})},
        {"colour-mpeg1.mpg", join({colour("d02818"), {"-c:v", "mpeg1video", "-q:v", "2"}})},
        {"colour-mpeg4.avi", join({colour("18c040"), {"-c:v", "mpeg4", "-q:v", "2"}})},
        {"colour-h264.mkv", join({colour("2040e0"), {"-c:v", "libx264", "-pix_fmt", "yuv420p"}})},
        {"colour-mjpeg.avi", join({colour("e0e0e0"), {"-c:v", "mjpeg", "-q:v", "2"}})},
        {"colour-vp9-full.webm", join({colour("e0e0e0"), fullRangeVp9})},
        {"colour-vp9-full-dark.webm", join({colour("202020"), fullRangeVp9})},
        {"colour-png.mkv", join({colour("5a3c8c"), {"-c:v", "png", "-pix_fmt", "rgb24"}})},
        {"grey-sar1.mkv", grey("1/1")},
        {"grey-sar2.mkv", grey("2/1")},
        {"grey-sar8.mkv", grey("8/9")},
        {"colours-sound.mkv",
         join({colours, lavfi(sine(440, "3")), h264, {"-c:a", "aac", "-shortest"}})},
        {"colours-silent.mkv", join({colours, h264})},
        {"wide-pixels.mkv",
         join({lavfi("color=c=0xff0000:size=64x48:rate=25:duration=3,setsar=2"), h264})},
    };
}

// WAV files as the ffmpeg tool writes them: the layouts our reader takes and those it refuses.
Table wavLayouts() {
    // Two different tones, so a swapped or merged channel shows.
    const Arguments twoTones =
        lavfi("aevalsrc=exprs=0.8*sin(440*2*PI*t)|0.5*sin(660*2*PI*t):s=11025:d=0.3");
    // Every file starts from the same 0.3 s at 11025 Hz, 440 Hz on the left and 660 Hz on the
    // right, so they differ just by their options: depth, rate, channels, codec or header. With
    // -ac 1 the two tones are mixed into one channel. The -metadata options add a LIST chunk to
    // the file named for it.
    return {
        {"twotones-s16-stereo.wav", join({twoTones, {"-c:a", "pcm_s16le"}})},
        {"twotones-s16-mono.wav", join({twoTones, {"-ac", "1", "-c:a", "pcm_s16le"}})},
        {"twotones-u8-mono-list.wav", join({twoTones,
                                            {"-ac", "1", "-c:a", "pcm_u8", "-metadata", "title=odd",
                                             "-metadata", "artist=someone"}})},
        {"twotones-u8-22050.wav", join({twoTones, {"-ar", "22050", "-c:a", "pcm_u8"}})},
        // A two-channel layout other than plain stereo makes ffmpeg write
        // WAVE_FORMAT_EXTENSIBLE.
        {"twotones-extensible.wav",
         join({twoTones, {"-af", "aformat=channel_layouts=DL+DR", "-c:a", "pcm_s16le"}})},
        // Written as if to a pipe: the sizes stay 0xFFFFFFFF.
        {"twotones-streamed.wav", join({twoTones, {"-c:a", "pcm_s16le", "-seekable", "0"}})},
        // Float is written as WAVE_FORMAT_EXTENSIBLE with a float sub-format.
        {"twotones-f32.wav", join({twoTones, {"-c:a", "pcm_f32le"}})},
        {"twotones-ima-adpcm.wav", join({twoTones, {"-c:a", "adpcm_ima_wav"}})},
        {"twotones-alaw.wav", join({twoTones, {"-c:a", "pcm_alaw"}})},
        {"twotones-s24.wav", join({twoTones, {"-c:a", "pcm_s24le"}})},
        {"twotones-six-channels.wav", join({twoTones, {"-ac", "6", "-c:a", "pcm_s16le"}})},
    };
}

// The converter's and the engine's songs: 440 Hz at 44100 Hz (four seconds of stereo in each
// kind whose end is checked), other tones, and noise long enough to be stopped midway.
Table toneSongs() {
    // A mono input without output options, so it can serve as a whole recipe (sine440-3s.wav) or
    // take a codec, rate or channel count after it.
    const Arguments three = lavfi(sine(440, "3"));
    // -ac 2 is an output option, so from here on just output options may be joined; another input
    // after it would take the option for itself.
    const Arguments four = join({lavfi(sine(440, "4")), {"-ac", "2"}});
    const Arguments threeStereo = join({three, {"-ac", "2"}});
    // The extension picks the container unless -f states it, as for the .ra and .dac files.
    // "+faststart" moves the MP4 index ahead of the sound. The sine without a frequency is 440 Hz,
    // the filter's default. The ten minutes of stereo noise come to about 106 MB (44100 * 4 * 600
    // bytes), while the 8-bit mono sine of the same length takes under 7 MB.
    Table table = {
        {"sine440-4s-stereo-128k.mp3", join({four, {"-c:a", "libmp3lame", "-b:a", "128k"}})},
        {"sine440-4s-stereo-128k.wma", join({four, {"-c:a", "wmav2", "-b:a", "128k"}})},
        {"sine440-4s-stereo-128k.ra", join({four, {"-c:a", "ac3", "-b:a", "128k", "-f", "rm"}})},
        {"sine440-4s-stereo-128k.dac", join({four, {"-c:a", "aac", "-b:a", "128k", "-f", "adts"}})},
        {"sine440-4s-stereo.flac", join({four, {"-c:a", "flac"}})},
        {"sine440-4s-stereo-alac.m4a", join({four, {"-c:a", "alac", "-movflags", "+faststart"}})},
        {"sine440-4s-stereo-192k-aac.m4a",
         join({four, {"-c:a", "aac", "-b:a", "192k", "-movflags", "+faststart"}})},
        {"sine440-4s-stereo-128k.opus", join({four, {"-c:a", "libopus", "-b:a", "128k"}})},
        {"sine440-4s-stereo-q5.ogg", join({four, {"-c:a", "libvorbis", "-q:a", "5"}})},
        {"sine440-3s.wav", three},
        {"sine440-3s-22050.wav", join({three, {"-ar", "22050"}})},
        {"sine440-3s-48000-stereo.wav", join({three, {"-ar", "48000", "-ac", "2"}})},
        {"sine440-3s.mp3", join({three, {"-c:a", "libmp3lame"}})},
        {"sine440-3s.wma", join({three, {"-c:a", "wmav2"}})},
        {"sine440-3s-stereo-192k.mp3", join({threeStereo, {"-c:a", "libmp3lame", "-b:a", "192k"}})},
        {"sine440-3s-stereo.mp3", join({threeStereo, {"-c:a", "libmp3lame"}})},
        {"sine440-3s-stereo.flac", join({threeStereo, {"-c:a", "flac"}})},
        {"sine440-3s-stereo.ogg", join({threeStereo, {"-c:a", "libvorbis"}})},
        {"sine440-3s-stereo.opus", join({threeStereo, {"-c:a", "libopus"}})},
        {"sine440-3s-stereo.m4a", join({threeStereo, {"-c:a", "aac"}})},
        {"sine440-0.1s-stereo.wav", join({lavfi(sine(440, "0.1")), {"-ac", "2"}})},
        {"sine660-7s-11025.mp3",
         join({lavfi(sine(660, "7")), {"-ac", "1", "-ar", "11025", "-c:a", "libmp3lame"}})},
        {"sine300-8s.wav", lavfi(sine(300, "8"))},
        {"sine300-20s.wav", lavfi(sine(300, "20"))},
        {"white-3s-48000-stereo.wav",
         join({lavfi("anoisesrc=color=white:duration=3"), {"-ac", "2", "-ar", "48000"}})},
        {"noise-300s.wav", lavfi("anoisesrc=duration=300")},
        {"noise-600s-stereo.wav",
         join({lavfi("anoisesrc=duration=600:sample_rate=44100"), {"-ac", "2"}})},
        {"sine440-600s-11025-u8.wav",
         join({lavfi("sine=sample_rate=11025:d=600"), {"-c:a", "pcm_u8"}})},
    };
    // stereoToneWav() builds a name for any length, but a file exists just for the lengths listed
    // here. A test that asks for 5 seconds gets a name the table lacks, and testMedia() throws, so
    // a new length must be added to this list first.
    for (const int seconds : {1, 3, 4, 8, 20, 120}) {
        table.push_back(stereoToneRecipe(seconds));
    }
    return table;
}

// Songs whose tags name their targets: FLAC keeps its comments' names as written (upper case),
// and one song's tags try to leave the output folder.
Table patternNamedSongs() {
    // The tone is the same in each song made by `tagged`, so those files differ by their tags and
    // codec.
    const Arguments three = lavfi(sine(440, "3"));
    // Each tag is one complete "key=value" argument behind its own -metadata. `codec` may be
    // empty, as for the FLAC song, where the extension picks the encoder.
    const auto tagged = [&](std::initializer_list<const char*> tags, Arguments codec) {
        Arguments arguments = join({three, std::move(codec)});
        for (const char* tag : tags) {
            arguments.insert(arguments.end(), {"-metadata", tag});
        }
        return arguments;
    };
    // The track number comes in two shapes, with a total ("3/12") and without ("12", "3"). In the
    // escaping song, artist and title joined with a slash read "../../../x", which climbs three
    // folders if used as a path unchanged.
    return {
        {"band-intro-3of12.flac", tagged({"ARTIST=Band", "TITLE=Intro", "TRACKNUMBER=3/12"}, {})},
        {"band-outro-12.mp3",
         tagged({"artist=Band", "title=Outro", "track=12"}, {"-c:a", "libmp3lame"})},
        {"band-intro-3.wma", tagged({"artist=Band", "title=Intro", "track=3"}, {"-c:a", "wmav2"})},
        {"escaping-tags.mp3",
         tagged({"artist=..", "title=../../x", "track=1"}, {"-c:a", "libmp3lame"})},
        {"band-intro-0.5s.flac",
         join({lavfi("sine=d=0.5"), {"-metadata", "ARTIST=Band", "-metadata", "TITLE=Intro"}})},
        {"band-intro-0.5s.wav",
         join({lavfi("sine=d=0.5"), {"-metadata", "artist=Band", "-metadata", "title=Intro"}})},
        {"untagged-0.5s.mp3", lavfi("sine=d=0.5")},
    };
}

// A minute with the sound of music (tones that move over a noise floor), and what FFmpeg's own
// Opus and AAC encoders make of it: the scaled targets' size estimate is held against them.
Table musicLikeSongs() {
    // Input 0 is a stereo pair of moving tones and input 1 is mono pink noise, which is made
    // stereo before the mix. normalize=0 adds the two at their own levels where amix would
    // otherwise scale them down. The tones peak at 0.3 or less in either channel (0.2 + 0.1), so
    // the sum with the 0.05 noise stays clear of clipping.
    const Arguments song = {
        "-f",
        "lavfi",
        "-i",
        "aevalsrc='0.2*sin(2*PI*220*t)*(0.6+0.4*sin(2*PI*3*t))+0.1*sin(2*PI*330*t+sin(t))|"
        "0.2*sin(2*PI*221*t)+0.1*sin(2*PI*440*t)*(0.5+0.5*cos(2*PI*t))':s=44100:d=60",
        "-f",
        "lavfi",
        "-i",
        "anoisesrc=c=pink:a=0.05:d=60:r=44100",
        "-filter_complex",
        "[1]aformat=channel_layouts=stereo[n];[0][n]amix=inputs=2:normalize=0",
        "-ac",
        "2"};
    // An argument that starts with "@" stands for another file of this table. Both encoders thus
    // get the very samples of music-like-60s.wav, and their sizes can be compared with an estimate
    // made from that file.
    const auto encoded = [](const char* encoder, const char* rate) {
        return Arguments{"-i", "@music-like-60s.wav", "-c:a", encoder, "-b:a", rate};
    };
    // The 60-second files have nominal sizes that follow from their rates: 128k is about 960,000
    // bytes, 192k about 1,440,000 and 96k about 720,000, before container overhead and the
    // encoder's own deviation.
    return {
        {"music-like-60s.wav", song},
        {"music-like-60s-128k.opus", encoded("libopus", "128k")},
        {"music-like-60s-192k.m4a", encoded("aac", "192k")},
        {"music-like-60s-96k.m4a", encoded("aac", "96k")},
        {"band-tune-0.5s.m4a",
         join({lavfi("sine=d=0.5"), {"-metadata", "title=Tune", "-metadata", "artist=Band"}})},
    };
}

// The loudness meter's sources, each measured by FFmpeg's ebur128 filter too: every channel
// count and depth the engine feeds it, a rate not divisible by 10, quiet and clipped sound.
Table loudnessSources() {
    // The constant seed makes the noise repeatable, so a loudness measured once still holds when
    // the file is made again. The result is the bare graph text, so a caller can add a filter
    // after a comma, as the loud-then-soft source does.
    const auto pink = [](double amplitude, int seconds, int rate, int seed) {
        return "anoisesrc=c=pink:a=" + std::to_string(amplitude) + ":d=" + std::to_string(seconds) +
               ":r=" + std::to_string(rate) + ":seed=" + std::to_string(seed);
    };
    // A volume of 0.04 is about -28 dB, far more than the 10 LU by which the relative gate lies
    // below the mean. The 0.001 sine peaks at -60 dBFS, and the clipped one is driven to three
    // times full scale and cut at -1 and 1. At 11025 Hz a tenth of a second is 1102.5 samples, so
    // steps of that length cannot all have the same whole number of samples.
    return {
        // The soft end lies below the relative gate.
        {"loudness-pink-mono-loud-then-soft.wav",
         lavfi(pink(0.25, 8, 44100, 3) + ",volume=0.04:enable='gte(t,5)'")},
        // A loud LFE, which is not counted, and surrounds, which weigh more.
        {"loudness-tones-5.1-48k.wav",
         join({lavfi("aevalsrc='0.3*sin(2*PI*440*t)|0.2*sin(2*PI*550*t)|0.25*sin(2*PI*660*t)|"
                     "0.8*sin(2*PI*50*t)|0.2*sin(2*PI*770*t)|0.15*sin(2*PI*880*t)'"
                     ":s=48000:d=6:c=5.1"),
               {"-c:a", "pcm_s16le"}})},
        // Layouts other than the default for their count: a centre where 2.1 has its LFE, and
        // backs where 4.0 has its centre.
        {"loudness-tones-3.0.wav",
         join({lavfi("aevalsrc='0.3*sin(2*PI*440*t)|0.2*sin(2*PI*550*t)|0.25*sin(2*PI*660*t)'"
                     ":s=48000:d=6:c=3.0"),
               {"-c:a", "pcm_s16le"}})},
        {"loudness-tones-quad.wav",
         join({lavfi("aevalsrc='0.3*sin(2*PI*440*t)|0.2*sin(2*PI*550*t)|0.25*sin(2*PI*660*t)|"
                     "0.2*sin(2*PI*770*t)':s=48000:d=6:c=quad"),
               {"-c:a", "pcm_s16le"}})},
        // 16 LU below music-like-60s.wav, which gates it out of their album.
        {"loudness-pink-stereo-20s-soft.wav",
         join({lavfi(pink(0.15, 20, 44100, 8)), {"-ac", "2"}})},
        {"loudness-pink-48k-24bit.flac",
         join({lavfi(pink(0.3, 6, 48000, 5)), {"-ac", "2", "-c:a", "flac", "-sample_fmt", "s32"}})},
        {"loudness-sine1000-minus60dbfs.wav",
         lavfi("aevalsrc='0.001*sin(2*PI*1000*t)':s=44100:d=6")},
        {"loudness-clipped-sine220.wav",
         lavfi("aevalsrc='clip(3*sin(2*PI*220*t)\\,-1\\,1)':s=44100:d=4")},
        {"loudness-pink-11025-u8.wav", join({lavfi(pink(0.4, 5, 11025, 7)), {"-c:a", "pcm_u8"}})},
        {"loudness-silence-3s.wav", lavfi("anullsrc=r=44100:cl=stereo:d=3")},
    };
}

// Turns the chord sources into recipes. The names and arguments come from chordSources() and
// chordRecipe(), so a source added there reaches the table without a change here.
Table chordSongs() {
    Table table;
    for (const ChordSource& source : chordSources()) {
        table.push_back({source.name, chordRecipe(source)});
    }
    return table;
}

// The converter's sources: every common kind, tagged ones, and songs of every family it plays.
Table converterSources() {
    Table table;
    // recipeOf() may give nothing for a format; such a kind is skipped and gets no file.
    for (const SourceFormat& format : commonSourceFormats()) {
        if (const auto recipe = recipeOf(format)) {
            table.push_back(*recipe);
        }
    }
    // The sound under every tagged file here: short, because the tags and not the tone are what
    // differs.
    const Arguments halfSecond = lavfi(sine(440, "0.5"));
    // Adds one -metadata pair per tag after the encoding's options. The tags are a std::map, so
    // they come out sorted by key and the recipe stays the same from run to run, whatever order
    // they were written in.
    const auto tagged = [&](const TaggedSource& source) {
        Arguments arguments = join({halfSecond, source.encoding});
        for (const auto& [key, value] : source.tags) {
            arguments.insert(arguments.end(), {"-metadata", key + "=" + value});
        }
        return MediaRecipe{source.name, arguments};
    };
    for (const TaggedSource& source : commonTaggedSources()) {
        table.push_back(tagged(source));
    }
    // This one stands outside commonTaggedSources(), so it has to be added by itself.
    table.push_back(tagged(longTitleSource()));
    // The bare WAV needs both of its options: -map_metadata -1 drops the input's tags, and
    // +bitexact keeps the tool from writing its own name as one. For the covered FLAC the tone is
    // input 0 and the PNG input 1; the maps take sound from the first and picture from the second,
    // and the attached_pic disposition stores the picture as cover art instead of a video track.
    append(table, {
                      {"tagged-bare.wav",
                       join({halfSecond, {"-fflags", "+bitexact", "-map_metadata", "-1"}})},
                      {"cover.png", join({lavfi("testsrc=size=64x64:d=1"), {"-frames:v", "1"}})},
                      {"tagged-covered.flac",
                       join({halfSecond,
                             {"-i", "@cover.png", "-map", "0:a", "-map", "1:v", "-c:v", "copy",
                              "-disposition:v", "attached_pic", "-metadata", "title=Covered"}})},
                  });
    // Mono at 44100 Hz. The entries below that need stereo or another rate say so in their own
    // options.
    const Arguments song = lavfi(sine(523, "0.7"));
    // Sound is input 0 and picture is input 1. No -map is given, so the tool takes one stream of
    // either kind.
    const Arguments clip = join({song, lavfi("testsrc=size=64x48:rate=25:duration=0.7")});
    // The last three spell their lengths with six decimals in the graph but short in the name, so
    // tests must ask for them by these literal names.
    append(table,
           {
               {"sine523-0.7s-stereo-128k.mp3",
                join({song, {"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"}})},
               {"sine523-0.7s-11025-u8.wav", join({song, {"-ar", "11025", "-c:a", "pcm_u8"}})},
               {"sine523-0.7s-stereo.wav", join({song, {"-ac", "2", "-ar", "44100"}})},
               {"sine523-0.7s-stereo.ac3", join({song, {"-ac", "2", "-c:a", "ac3"}})},
               {"sine523-0.7s-ac3.ra", join({song, {"-ar", "44100", "-c:a", "ac3", "-f", "rm"}})},
               {"sine523-0.7s-stereo.dac", join({song, {"-ac", "2", "-c:a", "aac", "-f", "adts"}})},
               {"testsrc-sine523-0.7s.mpg", join({clip, {"-f", "mpeg"}})},
               {"testsrc-sine523-0.7s.mp4", join({clip, {"-c:a", "aac"}})},
               {"sine523-1.2s-stereo.wav",
                join({lavfi(sine(523, "1.200000")), {"-ac", "2", "-ar", "44100"}})},
               {"sine523-0.8s-22050.wav", join({lavfi(sine(523, "0.800000")), {"-ar", "22050"}})},
               {"sine523-0.6s-48000-stereo.wav",
                join({lavfi(sine(523, "0.600000")), {"-ac", "2", "-ar", "48000"}})},
           });
    // These lengths are the ones albumSongWav() can be asked for. The file for 30.0 is named
    // "sine523-30.000000s-22050.wav".
    for (const double seconds : {0.2, 0.3, 0.4, 30.0}) {
        table.push_back(albumSongRecipe(seconds));
    }
    return table;
}

// A decoder of every family at its own rate and channels, two seconds of 440 Hz.
Table decoderFamilies() {
    // The sine is generated at the wanted rate, so no resampling comes between the tone and the
    // encoder; just the channel count is changed. With `withVideo` a test picture becomes input 1,
    // and it has to be joined before -ac, because inputs must precede the output's options.
    const auto tone = [](int rate, int channels, Arguments encoding, bool withVideo = false) {
        Arguments arguments = lavfi(sine(440, "2") + ":sample_rate=" + std::to_string(rate));
        if (withVideo) {
            arguments = join({arguments, lavfi("testsrc=size=64x48:rate=25:duration=2")});
        }
        return join({arguments, {"-ac", std::to_string(channels)}, encoding});
    };
    // The two entries that pass `true` also name a video codec. The others have a single sound
    // input, so their encodings need just a sound codec.
    return {
        {"family-44100-stereo-128k.mp3", tone(44100, 2, {"-c:a", "libmp3lame", "-b:a", "128k"})},
        {"family-22050-mono.wav", tone(22050, 1, {"-c:a", "pcm_s16le"})},
        {"family-48000-stereo-192k.ac3", tone(48000, 2, {"-c:a", "ac3", "-b:a", "192k"})},
        {"family-44100-stereo-128k.wma", tone(44100, 2, {"-c:a", "wmav2", "-b:a", "128k"})},
        {"family-44100-stereo-128k.dac",
         tone(44100, 2, {"-c:a", "aac", "-b:a", "128k", "-f", "adts"})},
        {"family-44100-stereo.mpg",
         tone(44100, 2, {"-c:v", "mpeg1video", "-c:a", "mp2", "-b:a", "192k", "-f", "mpeg"}, true)},
        {"family-44100-stereo.avi", tone(44100, 2, {"-c:v", "mpeg4", "-c:a", "pcm_s16le"}, true)},
        {"family-8000-mono.wav", tone(8000, 1, {"-c:a", "pcm_s16le"})},
        {"family-16000-stereo.wav", tone(16000, 2, {"-c:a", "pcm_s16le"})},
        {"family-44100-mono.mp3", tone(44100, 1, {"-c:a", "libmp3lame"})},
    };
}

// Songs whose tags the song lists read and write: short MP3s of 500 Hz.
Table taggedMp3s() {
    // `options` come after the codec and may hold a bit rate, tags or tag switches. Where no rate
    // is given, as in the last two files, the encoder's default applies.
    const auto mp3 = [](const std::string& seconds, Arguments options) {
        return join({lavfi(sine(500, seconds)), {"-c:a", "libmp3lame"}, options});
    };
    // Leaving out -metadata is not enough for a file without tags, since the tool writes an ID3v2
    // tag naming itself. Version 0 turns that tag off, and the second switch keeps the ID3v1 block
    // out.
    const Arguments untagged = {"-id3v2_version", "0", "-write_id3v1", "0"};
    // Writes the same fields twice, as ID3v2 at the start and as ID3v1 in the last 128 bytes. The
    // texts are shorter than the 30 characters ID3v1 gives a title or artist, so neither is cut
    // there.
    const Arguments v2 = {"-b:a",         "64k",
                          "-metadata",    "title=Old v2 title",
                          "-metadata",    "artist=V2 Artist",
                          "-metadata",    "comment=v2 comment",
                          "-metadata",    "genre=Jazz",
                          "-write_id3v1", "1"};
    // The same tags appear on a short and a long song: at 64 kbit/s half a second is about 4,000
    // bytes of sound and a minute about 480,000, so rewriting the tag has little or much data
    // behind it.
    return {
        {"sine500-0.5s-64k-untagged.mp3", mp3("0.5", join({{"-b:a", "64k"}, untagged}))},
        {"sine500-0.5s-64k.mp3", mp3("0.5", {"-b:a", "64k"})},
        {"sine500-0.5s-64k-v2.mp3", mp3("0.5", v2)},
        {"sine500-60s-64k-v2.mp3", mp3("60", v2)},
        {"sine500-0.3s-untagged.mp3", mp3("0.3", untagged)},
        {"sine500-0.2s-untagged.mp3", mp3("0.2", untagged)},
    };
}

// The sound the converter's engine estimates and converts: pink noise of every kind of song.
Table estimatedSongs() {
    // Stereo pink noise with a constant seed, so the encoders see the same sound each time the
    // file is made. `encoding` comes last and may override nothing but what the output options
    // allow; the inputs are already complete by then.
    const auto pink = [](int seconds, Arguments encoding, bool withVideo = false) {
        const std::string length = std::to_string(seconds);
        Arguments arguments = join(
            {lavfi("anoisesrc=color=pink:amplitude=0.3:seed=5:duration=" + length), {"-ac", "2"}});
        // The picture gets the same length as the sound, so neither stream outlasts the other by
        // design.
        if (withVideo) {
            arguments = join({arguments, lavfi("testsrc=size=160x120:rate=10:duration=" + length)});
        }
        return join({arguments, encoding});
    };
    // At constant rates the size follows from the length: 30 s at 192k is about 720,000 bytes and
    // 40 s at 96k about 480,000. The q4 file has a variable rate, so its size depends on the sound
    // and cannot be worked out that way.
    return {
        {"pink-20s.wav", pink(20, {"-ar", "44100"})},
        {"pink-30s-192k.mp3", pink(30, {"-c:a", "libmp3lame", "-b:a", "192k"})},
        {"pink-25s-q4.mp3", pink(25, {"-c:a", "libmp3lame", "-q:a", "4"})},
        {"pink-40s-96k.wma", pink(40, {"-c:a", "wmav2", "-b:a", "96k"})},
        {"pink-22s.avi", pink(22, {"-c:a", "pcm_s16le", "-c:v", "mpeg4"}, true)},
    };
}

// Tones for the MP3 encoders, measured and compared with the lame tool's MP3s.
Table encoderTones() {
    // One call of tonePairRecipe() per row, with its arguments in the same order; `channels` must
    // therefore be 1 or 2.
    struct Tones {
        int rate;
        int channels;
        const char* codec;
        double seconds;
    };
    // The combinations that tonePairWav() can be asked for. Any other still yields a name, but
    // testMedia() throws for it. Whole and fractional seconds print alike, so 2 becomes "2.000000"
    // in the name. The last row is also the source of the two cut songs below and must stay while
    // they do.
    const Tones used[] = {
        {11025, 2, "pcm_s16le", 1.5}, {11025, 1, "pcm_s16le", 1.5}, {11025, 2, "pcm_u8", 1.5},
        {22050, 2, "pcm_s16le", 1.5}, {44100, 1, "pcm_s16le", 1.5}, {8000, 1, "pcm_s16le", 1.5},
        {44000, 2, "pcm_s16le", 1.5}, {11025, 2, "pcm_s16le", 2},   {22050, 1, "pcm_s16le", 2},
        {44100, 2, "pcm_s16le", 2},   {11025, 2, "pcm_s16le", 0.2}, {11025, 2, "pcm_s16le", 3},
        {11025, 2, "pcm_s16le", 0.5}, {22050, 1, "pcm_s16le", 0.5}, {11025, 2, "pcm_s16le", 1},
        {11025, 1, "pcm_s16le", 0.5}, {44100, 2, "pcm_s16le", 2.5}, {22050, 1, "pcm_s16le", 2.5},
        {48000, 2, "pcm_s16le", 2.5}, {44100, 1, "pcm_s16le", 3},
    };
    Table table;
    for (const Tones& t : used) {
        table.push_back(tonePairRecipe(t.rate, t.channels, t.codec, t.seconds));
    }
    // Two songs cut from one tone, not on a frame boundary.
    const std::string whole = std::string("@").append(tonePairWav(44100, 1, "pcm_s16le", 3));
    // end_sample is the first sample left out, so this part holds samples 0 to 57330. An MPEG-1
    // Layer III frame has 1152 samples, and 57331 = 49 * 1152 + 883, so the cut falls inside the
    // fiftieth frame.
    table.push_back(
        {"tones-44100-mono-3s-to57331.wav", {"-i", whole, "-af", "atrim=end_sample=57331"}});
    // Starts with sample 57331, the first one the other part leaves out, so the two join without a
    // gap or an overlap. It holds the remaining 132300 - 57331 = 74969 samples.
    table.push_back(
        {"tones-44100-mono-3s-from57331.wav", {"-i", whole, "-af", "atrim=start_sample=57331"}});
    // The pairs that sineWav() has files for.
    const struct {
        int rate;
        int channels;
    } sines[] = {{11025, 2}, {22050, 1}, {32000, 2}, {44100, 2}};
    for (const auto& s : sines) {
        table.push_back(sineWavRecipe(s.rate, s.channels));
    }
    // The arguments that sineMpegAudio() has files for. The MP3 rates cover the three MPEG
    // versions: 11025 Hz is MPEG-2.5, 24000 Hz MPEG-2 and 48000 Hz MPEG-1. The MP2 rows cover
    // MPEG-1 and MPEG-2.
    const struct {
        const char* codec;
        int rate;
        int channels;
        int kbps;
    } encoded[] = {{"libmp3lame", 11025, 1, 48},
                   {"libmp3lame", 24000, 2, 48},
                   {"libmp3lame", 48000, 2, 192},
                   {"mp2", 44100, 2, 128},
                   {"mp2", 24000, 1, 48}};
    for (const auto& e : encoded) {
        table.push_back(sineMpegAudioRecipe(e.codec, e.rate, e.channels, e.kbps));
    }
    return table;
}

// The clip maker's videos: colours to find in the clip, a busy picture, videos too long to
// finish before a kill, and the sound tracks its encoder makes MP3s of.
Table clipMakerVideos() {
    // `name` is one of ffmpeg's colour names. "lime" is used for green because it is the full
    // 00ff00, while "green" is the darker 008000. The length is text, as in sine().
    const auto colour = [](const char* name, const char* seconds) {
        return lavfi(std::string("color=c=") + name + ":s=96x64:r=25:d=" + seconds);
    };
    // Shared by the two 30-second files, one with sound and one silent, so they show the same
    // picture.
    const Arguments testsrc2 = lavfi("testsrc2=size=160x120:rate=25:duration=30");
    // In the four-colour video the pictures are inputs 0 to 3 and the tone is input 4, so adding a
    // colour means changing the concat count and the sound's map as well. Its tone lasts 8 s, the
    // sum of the four parts. red starts at 0 s, green at 2, blue at 4 and white at 6. For libx264
    // the pixel format is stated because testsrc makes RGB, which would otherwise lead to a 4:4:4
    // stream.
    Table table = {
        // Red, green, blue and white two seconds each, 96 x 64, with a tone.
        {"colours4-sine500.mpg",
         join({colour("red", "2"),
               colour("lime", "2"),
               colour("blue", "2"),
               colour("white", "2"),
               lavfi(sine(500, "8")),
               {"-filter_complex", "[0:v][1:v][2:v][3:v]concat=n=4:v=1:a=0[v]", "-map", "[v]",
                "-map", "4:a", "-c:v", "mpeg1video", "-q:v", "2", "-c:a", "mp2", "-ar", "44100"}})},
        {"colours3-silent.mpg", join({colour("red", "2"),
                                      colour("lime", "2"),
                                      colour("blue", "2"),
                                      {"-filter_complex", "[0:v][1:v][2:v]concat=n=3:v=1:a=0[v]",
                                       "-map", "[v]", "-c:v", "mpeg1video", "-q:v", "2"}})},
        {"sine700-6s-11025-stereo.wav",
         join({lavfi(sine(700, "6")), {"-ar", "11025", "-ac", "2"}})},
        // A busy picture with square pixels, 3:2.
        {"testsrc-192x128-5s.mpg", join({lavfi("testsrc=size=192x128:rate=25:duration=5"),
                                         lavfi("sine=duration=5"),
                                         {"-c:v", "mpeg1video", "-q:v", "2", "-c:a", "mp2"}})},
        {"red-2s-silent.mpg", join({colour("red", "2"), {"-c:v", "mpeg1video"}})},
        {"red-6s-silent.mpg", join({colour("red", "6"), {"-c:v", "mpeg1video"}})},
        {"red-3s-silent.mpg", join({colour("red", "3"), {"-c:v", "mpeg1video"}})},
        {"testsrc-sine500-600s.mpg", join({lavfi("testsrc=s=96x64:r=25:d=600"),
                                           lavfi(sine(500, "600")),
                                           {"-c:v", "mpeg1video", "-c:a", "mp2"}})},
        {"testsrc-sine500-60s.mpg", join({lavfi("testsrc=s=96x64:r=25:d=60"),
                                          lavfi(sine(500, "60")),
                                          {"-c:v", "mpeg1video", "-c:a", "mp2"}})},
        {"testsrc2-sine700-4s.mpg", join({lavfi("testsrc2=size=160x120:rate=25:duration=4"),
                                          lavfi(sine(700, "4")),
                                          {"-c:v", "mpeg1video", "-c:a", "mp2"}})},
        {"testsrc-pink-5s.mp4", join({lavfi("testsrc=size=200x112:rate=24000/1001:duration=5"),
                                      lavfi("anoisesrc=d=5:c=pink"),
                                      {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"}})},
        {"testsrc2-sine440-30s.mpg",
         join({testsrc2, lavfi("sine=duration=30"), {"-c:v", "mpeg1video", "-c:a", "mp2"}})},
        {"testsrc2-30s-silent.mpg", join({testsrc2, {"-c:v", "mpeg1video"}})},
        {"sine440-30s.wav", join({lavfi("sine=duration=30"), {"-c:a", "pcm_s16le"}})},
        {"testsrc-sine440-3s.mp4",
         join({lavfi("testsrc=size=160x120:rate=10:duration=3"),
               lavfi("sine=frequency=440:sample_rate=44100:duration=3"),
               {"-ac", "2", "-c:v", "mpeg4", "-c:a", "aac", "-shortest"}})},
    };
    // The lengths that clipSoundWav() has files for; a new one must be added here before a test
    // can use it.
    for (const int seconds : {3, 4, 8, 10}) {
        table.push_back(clipSoundRecipe(seconds));
    }
    return table;
}

// Disc images a cue sheet cuts: noise, so a track cut a sample off shows; one image carries its
// sheet in a CUESHEET comment.
Table discImages() {
    // Cue times are minutes, seconds and frames of 1/75 s, which is 588 samples at 44100 Hz. Track
    // 3 starts at 9 * 44100 + 37 * 588 = sample 418656, off a whole second, so a reader that drops
    // the frames shows. Track 2 has its INDEX 00 at 4 s and its INDEX 01 at 5 s, which makes a
    // pregap of one second.
    const std::string sheet =
        "FILE \"disc-12s-cuesheet.flac\" WAVE\n"
        "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
        "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 00 00:04:00\n    INDEX 01 00:05:00\n"
        "  TRACK 03 AUDIO\n    TITLE \"Three\"\n    INDEX 01 00:09:37\n";
    // Both kinds of FLAC are encoded from disc-12s.wav and, being lossless, hold its exact
    // samples, so tracks cut from any image can be compared with the WAV. The foreign sheet starts
    // its track at 30 s, past the end of a 12-second file.
    return {
        {"disc-12s.wav", join({lavfi("anoisesrc=c=pink:a=0.3:d=12:r=44100:seed=7"),
                               {"-ac", "2", "-c:a", "pcm_s16le"}})},
        {"disc-12s.flac", {"-i", "@disc-12s.wav", "-c:a", "flac"}},
        {"disc-12s-cuesheet.flac",
         {"-i", "@disc-12s.wav", "-c:a", "flac", "-metadata", "CUESHEET=" + sheet}},
        // Tags copied from the disc onto one of its tracks: a sheet this file cannot hold.
        {"disc-12s-foreign-cuesheet.flac",
         {"-i", "@disc-12s.wav", "-c:a", "flac", "-metadata",
          "CUESHEET=FILE \"x.flac\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:30:00\n"}},
    };
}

}  // namespace

// Builds the whole recipe and keeps just its name, so the name a test asks for and the one in the
// table come from the same code. It makes no file and does not check that the table has one;
// encoderTones() lists what exists.
std::string tonePairWav(int rate, int channels, const std::string& codec, double seconds) {
    return tonePairRecipe(rate, channels, codec, seconds).name;
}

// Names a file from the `sines` list in encoderTones(); other pairs give a name that testMedia()
// refuses.
std::string sineWav(int rate, int channels) {
    return sineWavRecipe(rate, channels).name;
}

// The codec must be spelt as in the `encoded` list of encoderTones(), "libmp3lame" or "mp2", since
// it is part of the name.
std::string sineMpegAudio(const std::string& codec, int rate, int channels, int kbps) {
    return sineMpegAudioRecipe(codec, rate, channels, kbps).name;
}

// clipMakerVideos() holds the lengths that exist: 3, 4, 8 and 10 seconds.
std::string clipSoundWav(int seconds) {
    return clipSoundRecipe(seconds).name;
}

// The lengths that exist are in converterSources(). Six decimals are kept, so 0.3 written in a
// test matches 0.3 in that list.
std::string albumSongWav(double seconds) {
    return albumSongRecipe(seconds).name;
}

// toneSongs() holds the lengths that exist: 1, 3, 4, 8, 20 and 120 seconds.
std::string stereoToneWav(int seconds) {
    return stereoToneRecipe(seconds).name;
}

const std::vector<MediaRecipe>& testMediaTable() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Building it inside the function also means that it does not depend on the order in
    // which globals of different source files are initialised.
    static const Table table = [] {
        Table all;
        // Calls the parts one after another and gathers their recipes. A new part function has to
        // be added to this list, or its files are unknown to testMedia().
        for (Table (*part)() :
             {decodingMedia, seekingMedia, pictureMedia, wavLayouts, toneSongs, converterSources,
              decoderFamilies, taggedMp3s, estimatedSongs, encoderTones, clipMakerVideos,
              patternNamedSongs, musicLikeSongs, chordSongs, discImages, loudnessSources}) {
            append(all, part());
        }
        return all;
    }();
    return table;
}

}  // namespace testsupport
