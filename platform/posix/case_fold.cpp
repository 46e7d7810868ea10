/*
 * Folds UTF-8 text to lower case code point by code point, so that names compare without regard to
 * case. FoldCase decodes each strict UTF-8 sequence with DecodeUtf8, lowers it with LowerCase's
 * fixed table of ranges and re-encodes it with AppendUtf8. Bytes that do not decode are copied one
 * at a time. Utf8CharacterLength lends the same decoder to callers that need only sequence
 * lengths.
 */
#include "platform/posix/case_fold.h"

#include <cstdint>

namespace hangarnet {
namespace {

// Decodes one strictly valid UTF-8 sequence at text[pos]; returns its length, or 0 when the
// bytes there are not a valid sequence (overlong forms, surrogates and values above U+10FFFF
// count as invalid).
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& out) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // The lead range starts at 0xC2 because 0xC0 and 0xC1 could only start overlong two-byte
        // forms.
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid and is not read past the end.
    if (text.size() - pos < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // E.g. E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Overlong three- and four-byte forms are caught here, since their lead bytes alone cannot
    // tell.
    if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    out = value;
    return length;
}

bool IsEven(char32_t c) {
    return c % 2 == 0;
}

// Simple (one to one) lower-case mapping for the alphabets a lobby of Windows players uses.
char32_t LowerCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    // 0xC0 to 0xDE map 32 up, except 0xD7, which is not a letter.
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;                // Latin-1
    if (c >= 0x100 && c <= 0x12F) return IsEven(c) ? c + 1 : c;  // Latin Extended-A
    if (c >= 0x132 && c <= 0x137) return IsEven(c) ? c + 1 : c;
    // In this range capitals sit on odd code points, so each odd one maps to the next.
    if (c >= 0x139 && c <= 0x148) return IsEven(c) ? c : c + 1;
    if (c >= 0x14A && c <= 0x177) return IsEven(c) ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return IsEven(c) ? c : c + 1;
    if (c == 0x386) return 0x3AC;  // Greek
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    // E.g. 0x401 becomes 0x451: this block's lower cases lie 80 higher.
    if (c >= 0x400 && c <= 0x40F) return c + 80;  // Cyrillic
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x460 && c <= 0x481) return IsEven(c) ? c + 1 : c;
    if (c >= 0x48A && c <= 0x4BF) return IsEven(c) ? c + 1 : c;
    if (c == 0x4C0) return 0x4CF;
    if (c >= 0x4C1 && c <= 0x4CE) return IsEven(c) ? c : c + 1;
    if (c >= 0x4D0 && c <= 0x52F) return IsEven(c) ? c + 1 : c;
    return c;
}

}  // namespace

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t Utf8CharacterLength(std::string_view text, std::size_t pos) {
    char32_t ignored = 0;
    return pos < text.size() ? DecodeUtf8(text, pos, ignored) : 0;
}

std::string FoldCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(utf8, pos, c);
        if (length == 0) {
            // An invalid byte is kept alone, and decoding resumes at the very next byte.
            out += utf8[pos++];
            continue;
        }
        AppendUtf8(LowerCase(c), out);
        pos += length;
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Folds both texts in full, so each comparison builds two new strings.
    return FoldCase(a) == FoldCase(b);
}

}  // namespace hangarnet
