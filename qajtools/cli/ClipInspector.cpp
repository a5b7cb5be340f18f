/*
 * Reads a clip as a run of equal units, each a part of sound followed by a picture, and reports
 * what it holds. The file size alone gives the counts, through summarizeClip; inspectClip prints
 * them and passes the summary with the open file to writeSheet and writeAudio. Both seek before
 * each read, so neither depends on where the other left the file. Clashing output paths are
 * refused before the clip is opened, and a failed sheet does not keep the sound from being tried.
 */
#include "qajtools/cli/ClipInspector.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "platform/fs/FileContents.h"
#include "platform/fs/FileIdentities.h"
#include "platform/fs/StagedFile.h"
#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/PixelConversion.h"
#include "qajtools/core/StdioFile.h"

namespace qaj::cli {

namespace {

constexpr int kSheetColumns = 8;
constexpr int kSheetMaxPictures = 64;
constexpr int kGutter = 4;
constexpr QRgb kSheetBackground = 0xff202020u;

// Takes two bytes a pixel with no gap between rows, so `pixels` must hold a whole picture. The
// cast to QRgb needs a sheet with 32 bits a pixel, and the picture must fit inside it at `left`,
// `top`.
void drawPicture(QImage& sheet, int left, int top, const std::uint8_t* pixels, bool colorChange) {
    for (int y = 0; y < clip::kPictureHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(sheet.scanLine(top + y)) + left;
        for (int x = 0; x < clip::kPictureWidth; ++x, pixels += 2) {
            row[x] = fromPixel565(pixels[0], pixels[1], colorChange);
        }
    }
}

// Pictures spread evenly over the clip, in order, eight to a row.
bool writeSheet(std::FILE* in, const ClipSummary& summary, const InspectOptions& options) {
    const auto units = static_cast<int>(summary.units);
    const int pictures = std::min(units, kSheetMaxPictures);
    // Rounds up, so 9 pictures take 2 rows. The lower bound of 1 here and for the columns keeps
    // the sheet's size valid with no pictures.
    const int rows = std::max(1, (pictures + kSheetColumns - 1) / kSheetColumns);
    const int columns = std::clamp(pictures, 1, kSheetColumns);
    QImage sheet(kGutter + columns * (clip::kPictureWidth + kGutter),
                 kGutter + rows * (clip::kPictureHeight + kGutter), QImage::Format_RGB32);
    sheet.fill(kSheetBackground);
    std::array<std::uint8_t, clip::kPictureBytes> picture{};
    for (int i = 0; i < pictures; ++i) {
        // Multiplying before dividing spreads the picks: of 200 units, picture 1 shows unit 3 and
        // picture 63 shows unit 196. With 64 units or fewer, each unit is shown once.
        const long unit = static_cast<long>(i) * units / pictures;
        // The picture lies behind its unit's sound, hence the added kAudioBytes.
        const long at =
            unit * static_cast<long>(clip::kUnitBytes) + static_cast<long>(clip::kAudioBytes);
        if (std::fseek(in, at, SEEK_SET) != 0 ||
            std::fread(picture.data(), 1, picture.size(), in) != picture.size()) {
            return false;
        }
        // Picture 9 lands in column 1 of row 1, both counted from 0.
        drawPicture(sheet, kGutter + (i % kSheetColumns) * (clip::kPictureWidth + kGutter),
                    kGutter + (i / kSheetColumns) * (clip::kPictureHeight + kGutter),
                    picture.data(), options.colorChange);
    }
    // Published whole or not at all: a stop or a full disk never leaves half an old sheet.
    QByteArray png;
    QBuffer buffer(&png);
    return buffer.open(QIODevice::WriteOnly) && sheet.save(&buffer, "PNG") &&
           platform::replaceFileContents(
               options.sheet,
               std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

// Joins the sound parts end to end, leaving out the pictures between them. The commit comes only
// after every part was read in full, so a short read publishes nothing.
bool writeAudio(std::FILE* in, const ClipSummary& summary, const std::filesystem::path& mp3) {
    try {
        platform::StagedFile out(mp3);
        std::array<std::uint8_t, clip::kAudioBytes> part{};
        // The closing part starts where another unit would, so the loop's seek reaches it too:
        // after 10 whole units it is part 10.
        const std::uint64_t parts = summary.units + (summary.trailingAudio ? 1 : 0);
        for (std::uint64_t u = 0; u < parts; ++u) {
            if (std::fseek(in, static_cast<long>(u * clip::kUnitBytes), SEEK_SET) != 0 ||
                std::fread(part.data(), 1, part.size(), in) != part.size()) {
                return false;  // the temporary goes with `out`
            }
            out.write(part);
        }
        out.commit();
        return true;
    } catch (const platform::FileError&) {
        return false;
    }
}

// The sheet and the sound may replace neither the clip nor each other.
std::optional<std::string> outputsClash(const InspectOptions& options) {
    std::vector<std::filesystem::path> outputs;
    for (const auto& output : {options.sheet, options.mp3}) {
        if (!output.empty()) {
            outputs.emplace_back(output);
        }
    }
    const std::filesystem::path clip = options.clip;
    return platform::outputClash(std::span(&clip, 1), outputs);
}

}  // namespace

// A rest of exactly one sound part is closing sound and any other rest is stray, so trailingAudio
// and a nonzero strayBytes exclude each other. Stray bytes add nothing to the seconds.
ClipSummary summarizeClip(std::uint64_t fileBytes) {
    ClipSummary s;
    s.units = fileBytes / clip::kUnitBytes;
    const std::uint64_t rest = fileBytes % clip::kUnitBytes;
    s.trailingAudio = rest == clip::kAudioBytes;
    s.strayBytes = s.trailingAudio ? 0 : rest;
    const std::uint64_t audioBytes = (s.units + (s.trailingAudio ? 1 : 0)) * clip::kAudioBytes;
    s.seconds = static_cast<double>(audioBytes) / static_cast<double>(clip::kMp3BytesPerSecond);
    return s;
}

// Exit codes: 2 for clashing outputs, 1 for an unreadable clip, stray bytes or an output that
// failed, otherwise 0.
int inspectClip(const InspectOptions& options) {
    if (const auto clash = outputsClash(options)) {
        std::fprintf(stderr, "QAJTools: %s\n", clash->c_str());
        return 2;
    }
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(options.clip, ec);
    const FileHandle in = openFile(options.clip, "rb");
    // Opening a folder for reading can succeed on POSIX systems, so a good handle alone does not
    // prove there is a file.
    if (ec || !in || std::filesystem::is_directory(options.clip)) {
        std::fprintf(stderr, "QAJTools: cannot read the clip '%s'\n", options.clip.c_str());
        return 1;
    }
    const ClipSummary summary = summarizeClip(bytes);
    std::printf("%s: %llu units, %.2f s of sound, %llu pictures%s\n", options.clip.c_str(),
                static_cast<unsigned long long>(summary.units), summary.seconds,
                static_cast<unsigned long long>(summary.units),
                summary.trailingAudio ? ", one closing audio part" : "");
    int code = 0;
    // Stray bytes only set the exit code; the outputs are still made from the parts that are
    // whole.
    if (summary.strayBytes != 0) {
        std::fprintf(stderr, "QAJTools: %llu bytes at the end fit no unit: not a whole QAJ clip\n",
                     static_cast<unsigned long long>(summary.strayBytes));
        code = 1;
    }
    if (!options.sheet.empty()) {
        // Without a whole unit there is no picture to show, so asking for a sheet then counts as a
        // failure.
        if (summary.units > 0 && writeSheet(in.get(), summary, options)) {
            std::printf("sheet: %s\n", options.sheet.c_str());
        } else {
            std::fprintf(stderr, "QAJTools: cannot write the sheet '%s'\n", options.sheet.c_str());
            code = 1;
        }
    }
    if (!options.mp3.empty()) {
        if (writeAudio(in.get(), summary, options.mp3)) {
            std::printf("sound: %s\n", options.mp3.c_str());
        } else {
            std::fprintf(stderr, "QAJTools: cannot write the sound '%s'\n", options.mp3.c_str());
            code = 1;
        }
    }
    return code;
}

}  // namespace qaj::cli
