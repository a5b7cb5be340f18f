/*
 * Writes the default skin to disk: bitmaps, cursors and the two ini texts that describe them.
 * writeDefaultSkin takes its pictures from SkinArt and cuts the faces out of them, while iniText
 * lists the same controls from the tables of SkinLayout. Both build file names through kLooks,
 * pictureName, prefixOf and carriesWords, so a name changed there stays the same on disk and in
 * the ini. A failed write throws and ends the run, leaving the files already written in place.
 */
#include "tools/skin_painter/SkinFiles.h"

#include <QString>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "sonoxa/skin/CursorFile.h"
#include "tools/skin_painter/SkinArt.h"
#include "tools/skin_painter/SkinLayout.h"

namespace skinpaint {

namespace {

// `key` is the ini key, `mainStem` names the main face's picture, and `suffix` follows a subface's
// prefix: the Down look gives "Backbm.bmp" for the main face and "DeckBack.bmp" for the deck.
struct LookFile {
    Look look;
    const char* key;
    const char* mainStem;  // the English names are the ones the loader falls back to
    const char* suffix;
};
const LookFile kLooks[] = {{Look::Normal, "FACEBM", "Facebm", "Face"},
                           {Look::Down, "BACKBM", "Backbm", "Back"},
                           {Look::Over, "OVERBM", "Overbm", "Over"},
                           {Look::Gray, "GRAYBM", "Graybm", "Gray"}};

// The Chinese skin's pictures carry its painted words under names of their own; the deck has
// no words, so both skins share its pictures.
std::string pictureName(const std::string& stem, bool chinese) {
    return stem + (chinese ? "936" : "") + ".bmp";
}

// Asked both when writing pictures and when naming them in the ini. If the two disagreed, the
// Chinese ini would name a deck picture that was never written.
bool carriesWords(Face face) {
    return face != Face::Deck;
}

const char* const kHandCursor = "hand.cur";
const char* const kSlideCursor = "slide.cur";
const char* const kEol = "\r\n";

void save(const QImage& image, const std::filesystem::path& file) {
    if (!image.save(QString::fromStdString(file.string()), "BMP")) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// Masks hold three colours: an 8-bit picture keeps them exact and small.
void saveMask(const QImage& mask, const std::filesystem::path& file) {
    // With dithering off, each pixel keeps its own colour instead of a pattern of near ones. This
    // relies on the mask painters drawing without antialiasing.
    save(mask.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither),
         file);
}

// Binary mode keeps the "\r\n" line ends and the cursor bytes unchanged on every platform. The
// test after the write also catches a file that could not be opened, since writing to it sets the
// fail state.
void saveBytes(const std::string& bytes, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void saveCursor(const QImage& picture, QPoint hotspot, const std::filesystem::path& file) {
    const auto bytes = sonoxa::cursorFileBytes(picture, hotspot);
    saveBytes(std::string(bytes.begin(), bytes.end()), file);
}

// Every face but the deck gets "Panel", so a further subface needs a prefix of its own or its
// pictures would overwrite the panel's.
const char* prefixOf(Face face) {
    return face == Face::Deck ? "Deck" : "Panel";
}

// Top left corner of the face whose pictures hold the button's looks, or (0, 0) on the main face.
// A button at (206, 353) in the window has its centre in the deck and gives (150, 334).
QPoint displacement(QPoint centre) {
    const Face face = faceAt(centre);
    return face == Face::Main ? QPoint(0, 0) : faceRect(face).topLeft();
}

// Builds the ini from the layout tables. Subfaces are numbered from 1, buttons and sliders from 0.
// Fields are parted by commas alone, so a tip must not contain one.
std::string iniText(bool chinese) {
    std::ostringstream ini;
    ini << "; The default skin of Sonoxa, painted by tools/skin_painter: change that, not this."
        << kEol;
    ini << "[MAIN]" << kEol << "SUBFACENUM=" << subfaces().size() << kEol
        << "BUTTONNUM=" << buttons().size() << kEol << "SLIDERNUM=" << sliders().size() << kEol
        << "LISTVIEWNUM=1" << kEol;
    ini << "[MAINBMP]" << kEol;
    for (const LookFile& l : kLooks) {
        ini << l.key << "=" << pictureName(l.mainStem, chinese) << kEol;
    }
    ini << "BTNMASK=BtnMask.bmp" << kEol << "MASKCOLOR=255,0,255" << kEol;
    for (std::size_t i = 0; i < subfaces().size(); ++i) {
        const SubfaceArt& s = subfaces()[i];
        ini << "[SUBFACE" << i + 1 << "]" << kEol;
        for (const LookFile& l : kLooks) {
            ini << l.key << "="
                << pictureName(std::string(prefixOf(s.face)) + l.suffix,
                               chinese && carriesWords(s.face))
                << kEol;
        }
        if (s.masked) {
            ini << "BTNMASK=" << prefixOf(s.face) << "Mask.bmp" << kEol << "MASKCOLOR=255,0,255"
                << kEol;
        }
        ini << "POS=" << s.rect.x() << "," << s.rect.y() << kEol << "SHOW=" << (s.shown ? 1 : 0)
            << kEol;
    }
    ini << "[BTNINFO]" << kEol;
    for (std::size_t i = 0; i < buttons().size(); ++i) {
        const ButtonArt& b = buttons()[i];
        const QRect r = b.rect;
        const QPoint d = r.isEmpty() ? QPoint(0, 0) : displacement(r.center());
        // Right and bottom are written as left + width and top + height, because QRect::right() is
        // one less. The deck's stop button becomes
        // "BUTTON13=50063,206,353,236,381,150,334,Stop,hand.cur,RECT". An empty button still gets
        // its line, with zeros and no cursor, which keeps the numbering whole.
        ini << "BUTTON" << i << "=" << b.command << "," << r.left() << "," << r.top() << ","
            << r.left() + r.width() << "," << r.top() + r.height() << "," << d.x() << "," << d.y()
            << "," << (chinese ? b.tipChinese : b.tip) << "," << (r.isEmpty() ? "" : kHandCursor)
            << "," << (b.masked ? "MASK,0,0,0" : "RECT") << kEol;
    }
    ini << "[SLIDER]" << kEol;
    for (std::size_t i = 0; i < sliders().size(); ++i) {
        const SliderArt& s = sliders()[i];
        const QRect t = s.thumbSource;
        ini << "SLIDER" << i << "=" << s.command << ",H," << s.x0 << "," << s.y0 << "," << s.x1
            << "," << s.y1 << "," << t.left() << "," << t.top() << "," << t.left() + t.width()
            << "," << t.top() + t.height() << ",0,0," << (chinese ? s.tipChinese : s.tip) << ",";
        if (s.thumb) {
            ini << kSlideCursor << ",THUMB,Thumb.bmp,BTNMASK,ThumbMask.bmp," << t.left() << ","
                << t.top();
        } else {
            // The first comma leaves the cursor field empty.
            ini << "," << (s.masked ? "MASK,0,0,0" : "BAR") << ",,,";
        }
        ini << kEol;
    }
    const QRect list = kListPlace;
    ini << "[LISTVIEWINFO]" << kEol << "LISTVIEW0=0," << list.left() << "," << list.top() << ","
        << list.left() + list.width() << "," << list.top() + list.height() << kEol;
    return ini.str();
}

}  // namespace

// A QGuiApplication must exist before the call, as the painters use fonts. Existing files of the
// same names are overwritten.
void writeDefaultSkin(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const bool chinese : {false, true}) {
        for (const LookFile& l : kLooks) {
            // The BMP pictures carry no alpha, so the transparent surroundings turn black here;
            // the masks tell what is outside.
            const QImage window =
                paintWindow(l.look, chinese).convertToFormat(QImage::Format_RGB32);
            save(window.copy(QRect(QPoint(0, 0), kMainSize)),
                 folder / pictureName(l.mainStem, chinese));
            for (const SubfaceArt& s : subfaces()) {
                // The deck is written in the first pass only, under its plain name, which the
                // Chinese ini uses too.
                if (!chinese || carriesWords(s.face)) {
                    save(window.copy(s.rect),
                         folder / pictureName(std::string(prefixOf(s.face)) + l.suffix, chinese));
                }
            }
        }
    }
    saveMask(paintMainMask(), folder / "BtnMask.bmp");
    saveMask(paintDeckMask(), folder / "DeckMask.bmp");
    save(paintThumbs(), folder / "Thumb.bmp");
    saveMask(paintThumbMask(), folder / "ThumbMask.bmp");
    saveCursor(paintHandCursor(), QPoint(9, 2), folder / kHandCursor);
    saveCursor(paintSlideCursor(), QPoint(15, 15), folder / kSlideCursor);
    save(paintSplash(false), folder / "splash_en.bmp");
    save(paintSplash(true), folder / "splash_cn.bmp");
    saveBytes(iniText(false), folder / "skin.ini");
    saveBytes(iniText(true), folder / "SKIN936.ini");
}

}  // namespace skinpaint
