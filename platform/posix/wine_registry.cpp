/*
 * Looks up one string value in the text of a Wine system.reg file. LookUp walks the text through
 * Lines. Section lines are unescaped, split into case-folded parts and compared with the wanted
 * key, and value lines under an exact match are decoded by DecodeValueData, which may pull
 * continuation lines from the same Lines. FindRegistryString turns the outcome into a status and a
 * message, ReadMachineString first loads the file under a size limit, and ReadSimulatorDirectory
 * asks two key paths in turn.
 */
#include "platform/posix/wine_registry.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/posix/case_fold.h"

namespace hangarnet {
namespace {

// The whole file is read into memory, so a larger one is refused once its size is known, before
// any byte is read.
constexpr std::uintmax_t kMaxRegistryFileSize = 256u * 1024 * 1024;
constexpr std::string_view kHeader = "WINE REGISTRY Version ";

using Utf16 = std::u16string;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendCodePoint(char32_t c, Utf16& out) {
    // Code points above the Basic Multilingual Plane become a surrogate pair: U+1F600 gives 0xF600
    // after the subtraction, so 0xD800 + 0x3D and 0xDC00 + 0x200.
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// Appends the raw character at line[pos] (UTF-8 when valid, else one Latin-1 byte); returns the
// number of bytes used.
std::size_t AppendRawCharacter(std::string_view line, std::size_t pos, Utf16& out) {
    const auto lead = static_cast<unsigned char>(line[pos]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // ASCII, stray continuation bytes, the overlong leads 0xC0 and 0xC1, leads past 0xF4 and a
    // sequence cut off by the end of the line all fall back to one Latin-1 unit.
    if (lead < 0xC2 || lead > 0xF4 || line.size() - pos < length) {
        out += static_cast<char16_t>(lead);
        return 1;
    }
    // The mask keeps the lead's payload bits (0x1F, 0x0F or 0x07); for C3 A9 the value is 0x03,
    // then (0x03 << 6) | 0x29 = 0xE9.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(line[pos + i]);
        // A broken sequence uses only its lead byte, so the next byte is read again as a character
        // of its own.
        if ((next & 0xC0) != 0x80) {
            out += static_cast<char16_t>(lead);
            return 1;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong three- and four-byte forms, values past U+10FFFF and surrogates are refused;
    // overlong two-byte forms were already excluded by the 0xC2 bound.
    if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
        out += static_cast<char16_t>(lead);
        return 1;
    }
    AppendCodePoint(value, out);
    return length;
}

// Decodes an escaped string from line[pos] up to the unescaped terminator. Returns the position
// after the terminator, or nothing when the line ends first.
std::optional<std::size_t> DecodeEscaped(std::string_view line, std::size_t pos, char terminator,
                                         Utf16& out) {
    while (pos < line.size()) {
        const char c = line[pos];
        // An unescaped terminator ends the string, so a quote or bracket inside a name has to be
        // escaped with a backslash.
        if (c == terminator) return pos + 1;
        if (c != '\\') {
            pos += AppendRawCharacter(line, pos, out);
            continue;
        }
        if (++pos >= line.size()) return std::nullopt;
        const char e = line[pos];
        switch (e) {
            case 'a':
                out += u'\a';
                ++pos;
                continue;
            case 'b':
                out += u'\b';
                ++pos;
                continue;
            case 'e':
                out += u'\x1b';
                ++pos;
                continue;
            case 'f':
                out += u'\f';
                ++pos;
                continue;
            case 'n':
                out += u'\n';
                ++pos;
                continue;
            case 'r':
                out += u'\r';
                ++pos;
                continue;
            case 't':
                out += u'\t';
                ++pos;
                continue;
            case 'v':
                out += u'\v';
                ++pos;
                continue;
            default:
                break;
        }
        if (e == 'x') {
            ++pos;
            unsigned value = 0;
            int digits = 0;
            // At most four hex digits are read: \x41 gives 'A', and \x0041B gives 'A' followed by
            // a raw 'B'.
            for (; digits < 4 && pos < line.size() && HexDigit(line[pos]) >= 0; ++digits, ++pos) {
                value = value * 16 + static_cast<unsigned>(HexDigit(line[pos]));
            }
            out += digits == 0 ? u'x' : static_cast<char16_t>(value);
            continue;
        }
        // pos still points at the first digit, which the loop reads; with up to three digits \101
        // gives 65 ('A') and the largest, \777, gives 511.
        if (e >= '0' && e <= '7') {
            unsigned value = 0;
            for (int digits = 0;
                 digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7';
                 ++digits, ++pos) {
                value = value * 8 + static_cast<unsigned>(line[pos] - '0');
            }
            out += static_cast<char16_t>(value);
            continue;
        }
        pos += AppendRawCharacter(line, pos, out);  // \\, \", \[ and the like
    }
    return std::nullopt;
}

// Joins surrogate pairs (D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600) and turns any
// unpaired surrogate into U+FFFD before encoding as UTF-8.
std::string ToUtf8(const Utf16& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(c, out);
    }
    return out;
}

// The folded, non-empty parts of a key path.
std::vector<std::string> KeyParts(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are dropped, so a doubled, leading or trailing backslash changes nothing:
    // "\Software\1C\" gives the same two folded parts as "Software\1C".
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.push_back(FoldCase(path.substr(start, end - start)));
        start = end + 1;
    }
    return parts;
}

// One line at a time; a trailing carriage return is dropped.
class Lines {
  public:
    explicit Lines(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line) {
        // A final line without a newline is still returned; a text ending in a newline yields no
        // empty line after it.
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = end + 1;
        return true;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Hex data "hex(1):41,00,42,00,\" with continuation lines, as UTF-16LE text without its
// terminating zeros. Nothing when the list is malformed.
std::optional<Utf16> DecodeHexString(std::string_view data, Lines& lines) {
    std::vector<unsigned char> bytes;
    std::string_view rest = data;
    while (true) {
        std::size_t pos = 0;
        while (pos < rest.size()) {
            const char c = rest[pos];
            if (c == ' ' || c == '\t' || c == ',') {
                ++pos;
            } else if (c == '\\' && pos + 1 == rest.size()) {
                break;
            } else if (pos + 1 < rest.size() && HexDigit(c) >= 0 && HexDigit(rest[pos + 1]) >= 0) {
                bytes.push_back(
                    static_cast<unsigned char>(HexDigit(c) * 16 + HexDigit(rest[pos + 1])));
                pos += 2;
            } else {
                return std::nullopt;
            }
        }
        // Continuation lines come from the caller's Lines, so the key scan resumes after them; a
        // backslash on the file's last line simply ends the list.
        if (rest.empty() || rest.back() != '\\' || !lines.Next(rest)) break;
    }
    Utf16 text;
    // Bytes pair up little-endian and an odd last byte is dropped: 41,00,42,00,00,00 gives "AB"
    // once the trailing zeros are trimmed.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    }
    while (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return text;
}

enum class ValueKind { String, Other, Malformed };

// Decodes the data after "name=" when it is a string value.
ValueKind DecodeValueData(std::string_view data, Lines& lines, Utf16& out) {
    // After str(1): or str(2): a quoted string is expected; anything else, such as dword: or
    // another str(n) type, counts as Other.
    if (StartsWith(data, "str(1):") || StartsWith(data, "str(2):")) data.remove_prefix(7);
    if (StartsWith(data, "\"")) {
        return DecodeEscaped(data, 1, '"', out) ? ValueKind::String : ValueKind::Malformed;
    }
    if (StartsWith(data, "hex(1):") || StartsWith(data, "hex(2):")) {
        std::optional<Utf16> text = DecodeHexString(data.substr(7), lines);
        if (!text) return ValueKind::Malformed;
        out = std::move(*text);
        return ValueKind::String;
    }
    return ValueKind::Other;
}

// keyExists is set when the key or any key below it is listed; otherType tells that the last
// usable listing of the value was not a string.
struct KeyLookup {
    bool keyExists = false;
    bool otherType = false;
    std::optional<std::string> value;
};

KeyLookup LookUp(std::string_view fileText, std::string_view keyPath, std::string_view valueName) {
    KeyLookup result;
    const std::vector<std::string> wanted = KeyParts(keyPath);
    const std::string wantedValue = FoldCase(valueName);
    Lines lines(fileText);
    std::string_view line;
    if (!lines.Next(line) || !StartsWith(line, kHeader)) return result;

    bool inKey = false;
    while (lines.Next(line)) {
        if (StartsWith(line, "[")) {
            Utf16 name;
            // Any section line ends the previous key's values, even one that cannot be decoded.
            inKey = false;
            if (!DecodeEscaped(line, 1, ']', name)) continue;
            const std::vector<std::string> parts = KeyParts(ToUtf8(name));
            // A listed descendant proves the key exists, as Wine creates parents on loading; only
            // an exact match lets the following values be read. A key listed in several sections
            // is read in each.
            if (parts.size() < wanted.size() ||
                !std::equal(wanted.begin(), wanted.end(), parts.begin())) {
                continue;
            }
            result.keyExists = true;
            inKey = parts.size() == wanted.size();
            continue;
        }
        if (!inKey) continue;
        Utf16 name;
        std::size_t pos = 0;
        // @ is the default value, whose name stays empty, so it matches only a value name that
        // folds to empty.
        if (StartsWith(line, "@")) {
            pos = 1;
        } else if (StartsWith(line, "\"")) {
            std::optional<std::size_t> end = DecodeEscaped(line, 1, '"', name);
            if (!end) continue;
            pos = *end;
        } else {
            continue;
        }
        if (pos >= line.size() || line[pos] != '=') continue;
        if (FoldCase(ToUtf8(name)) != wantedValue) continue;
        Utf16 data;
        // The last well-formed listing wins: a string replaces the value, another type clears it,
        // and a malformed one leaves the earlier result.
        switch (DecodeValueData(line.substr(pos + 1), lines, data)) {
            case ValueKind::String:
                result.value = ToUtf8(data);
                result.otherType = false;
                break;
            case ValueKind::Other:
                result.value.reset();
                result.otherType = true;
                break;
            case ValueKind::Malformed:
                break;
        }
    }
    return result;
}

std::string Describe(std::string_view keyPath) {
    return "HKEY_LOCAL_MACHINE\\" + std::string(keyPath);
}

}  // namespace

RegistryValue FindRegistryString(std::string_view fileText, std::string_view keyPath,
                                 std::string_view valueName) {
    RegistryValue result;
    if (!StartsWith(fileText, kHeader)) {
        result.message = "registry key " + Describe(keyPath) +
                         " cannot be opened: the file is not a Wine registry file";
        return result;
    }
    const KeyLookup found = LookUp(fileText, keyPath, valueName);
    // A value wins over the key checks; when neither is found the status keeps its default,
    // CannotOpenKey.
    if (found.value) {
        result.status = RegistryValue::Status::Found;
        result.value = *found.value;
    } else if (found.keyExists) {
        result.status = RegistryValue::Status::NoValue;
        result.message = "registry key " + Describe(keyPath) + " has no string value \"" +
                         std::string(valueName) + "\"" +
                         (found.otherType ? " (the value is of another type)" : "");
    } else {
        result.message = "registry key " + Describe(keyPath) + " cannot be opened";
    }
    return result;
}

RegistryValue ReadMachineString(const std::filesystem::path& prefix, std::string_view keyPath,
                                std::string_view valueName) {
    RegistryValue result;
    const std::string cannotOpen = "registry key " + Describe(keyPath) + " cannot be opened: ";
    // An empty prefix would otherwise turn the path into the relative system.reg, read from the
    // current folder.
    if (prefix.empty()) {
        result.message = cannotOpen + "no Wine prefix is known";
        return result;
    }
    const std::filesystem::path file = prefix / "system.reg";
    std::error_code error;
    // A missing file, a permission problem or a path that is not a regular file all come back as
    // an error code with its own text.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        result.message = cannotOpen + file.string() + ": " + error.message();
        return result;
    }
    if (size > kMaxRegistryFileSize) {
        result.message = cannotOpen + file.string() + " is too large";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.message = cannotOpen + file.string() + " cannot be read";
        return result;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return FindRegistryString(text, keyPath, valueName);
}

RegistryValue ReadSimulatorDirectory(const std::filesystem::path& prefix) {
    static constexpr std::string_view kKey = "SOFTWARE\\1C\\IL-2 Sturmovik Forgotten Battles";
    static constexpr std::string_view kWowKey =
        "SOFTWARE\\Wow6432Node\\1C\\IL-2 Sturmovik Forgotten Battles";
    // The 64-bit view is asked first; its status is kept for the choice of message below.
    RegistryValue wow = ReadMachineString(prefix, kWowKey, "Directory");
    if (wow.Found()) return wow;
    RegistryValue plain = ReadMachineString(prefix, kKey, "Directory");
    if (plain.Found()) return plain;
    // The plain key's words are the ones a user looks for, unless only the other view exists.
    if (plain.status == RegistryValue::Status::CannotOpenKey &&
        wow.status == RegistryValue::Status::NoValue) {
        return wow;
    }
    return plain;
}

}  // namespace hangarnet
