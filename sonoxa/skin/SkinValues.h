#pragma once

#include <QRgb>
#include <string>
#include <string_view>
#include <vector>

namespace sonoxa {

// The comma-separated fields of a skin value, read from left to right. A field that is
// missing reads as 0 or as an empty text, so a short value loads with zeroes.
class FieldReader {
  public:
    explicit FieldReader(std::string_view value) : rest_(value) {}
    explicit FieldReader(const char* value) : rest_(value) {}
    // It reads the text in place: a temporary would be gone before the first field.
    explicit FieldReader(std::string&&) = delete;

    // A decimal number (leading blanks, an optional sign, digits), then exactly one character
    // skipped, whatever it is. Out-of-range numbers saturate.
    int number();
    // Up to the next comma or the end, untrimmed; the comma is skipped.
    std::string text();
    // r,g,b, each component taken modulo 256.
    QRgb colour();

  private:
    std::string_view rest_;
};

// The first `maxChars` characters of a UTF-8 text (whole code points, never half of one).
std::string truncateUtf8(std::string_view text, std::size_t maxChars);

// A skin colour from three written components, each modulo 256.
QRgb skinColour(int r, int g, int b);

// A value split at commas, empty fields skipped, each part converted as a decimal number.
std::vector<int> splitNumbers(std::string_view value);

}  // namespace sonoxa
