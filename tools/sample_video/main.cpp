// make_sample_video OUT.mpg [--seconds N] [--size WxH]: a moving test pattern with a tone, as
// MPEG-1 video and MP2 sound in an MPEG program stream, to try the clip maker on.

#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/MediaError.h"
#include "tools/sample_video/MpegWriter.h"
#include "tools/sample_video/PatternPainter.h"
#include "tools/sample_video/ToneMaker.h"

namespace {

// Starts with the defaults, which parse overwrites. An empty output means that no file has been
// named yet.
struct Options {
    std::string output;
    int seconds = 20;
    int width = 320;
    int height = 240;
};

// Accepts text only when the whole of it is one number that fits an int. Empty text, a leading
// plus or space, and overflow give nothing.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use and still reports success, so "12abc"
    // is caught by comparing the end pointer.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Returns an error sentence, or nothing when the arguments are good.
std::optional<std::string> parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seconds" || arg == "--size") {
            // Checked before the increment below, which would otherwise step past the last
            // argument.
            if (i + 1 == argc) {
                return std::string(arg) + " needs a value";
            }
            const std::string_view value = argv[++i];
            if (arg == "--seconds") {
                const auto seconds = parseInt(value);
                if (!seconds || *seconds < 1 || *seconds > 3600) {
                    return "--seconds takes a whole number from 1 to 3600";
                }
                options.seconds = *seconds;
            } else {
                // "320x240" splits into 320 and 240. A second x stays in the height text and makes
                // parseInt refuse it, and with no x at all the height is empty.
                const auto x = value.find('x');
                const auto w = parseInt(value.substr(0, x));
                const auto h =
                    x == std::string_view::npos ? std::nullopt : parseInt(value.substr(x + 1));
                // MPEG-1 wants even sizes below 4096.
                if (!w || !h || *w < 16 || *h < 16 || *w > 4094 || *h > 4094 || *w % 2 != 0 ||
                    *h % 2 != 0) {
                    return "--size takes WxH with even numbers from 16 to 4094, e.g. 320x240";
                }
                options.width = *w;
                options.height = *h;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option " + std::string(arg);
        } else if (options.output.empty()) {
            options.output = arg;
        } else {
            return "only one output file, please";
        }
    }
    if (options.output.empty()) {
        return "name the .mpg file to write";
    }
    return std::nullopt;
}

// Interleaves pictures and sound so that the two stay close together in time. Exceptions pass
// through to main, in which case finish isn't called.
void makeVideo(const Options& options) {
    using sample_video::MpegWriter;
    MpegWriter writer(options.output, options.width, options.height);
    const sample_video::PatternPainter painter(options.width, options.height,
                                               MpegWriter::kFramesPerSecond);
    sample_video::ToneMaker tone(MpegWriter::kSampleRate);
    const int frames = options.seconds * MpegWriter::kFramesPerSecond;
    for (int frame = 0; frame < frames; ++frame) {
        // The painter draws straight into the planes the writer hands out, so painting has to come
        // before writePicture.
        painter.paint(frame, writer.nextPicture());
        writer.writePicture();
        // Worked out from the frame index rather than summed, so rounding errors don't build up
        // over a long video.
        const double pictureEnd = static_cast<double>(frame + 1) / MpegWriter::kFramesPerSecond;
        // Sound blocks need not match the picture length. Blocks are added until the sound reaches
        // the end of this picture, and any excess means fewer blocks for the next one.
        while (writer.soundSeconds() < pictureEnd) {
            tone.fill(writer.nextSound());
            writer.writeSound();
        }
    }
    writer.finish();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Bad arguments end with status 2 before the output is opened; a failure while making the
    // video ends with status 1.
    if (const auto error = parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "make_sample_video: %s\nusage: make_sample_video OUT.mpg [--seconds N] [--size WxH]\n",
            error->c_str());
        return 2;
    }
    try {
        makeVideo(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_video: %s\n", e.what());
        return 1;
    }
    return 0;
}
