#include "core/wire/wire_text.h"

namespace hangarnet {

namespace {

// Value of one hex digit of either case, or -1 for anything else, which the caller treats as a
// malformed escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string EscapeMessage(std::string_view message) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(message.size() + message.size() / 8);
    for (const char ch : message) {
        // Compared as unsigned, so bytes of 0x80 and above (negative as a signed char) take the
        // \xHH branch; 0xE9 becomes \xE9.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte > 0x7E) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

std::optional<std::string> UnescapeMessage(std::string_view line, std::string* error) {
    // The reported column is 1-based and points at the backslash that starts the bad escape, hence
    // i - 1 once i has moved onto the escape letter.
    auto fail = [&](std::size_t at, const char* why) -> std::optional<std::string> {
        if (error) *error = std::string(why) + " at column " + std::to_string(at + 1);
        return std::nullopt;
    };
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            out += line[i];
            continue;
        }
        if (i + 1 == line.size()) return fail(i, "backslash at the end of the line");
        const char kind = line[++i];
        if (kind == 'n') {
            out += '\n';
        } else if (kind == '\\') {
            out += '\\';
        } else if (kind == 'x') {
            // A digit position past the end counts as -1, so a \x cut short at the line's end
            // fails instead of reading out of range.
            const int high = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
            const int low = i + 2 < line.size() ? HexDigit(line[i + 2]) : -1;
            if (high < 0 || low < 0) return fail(i - 1, "\\x needs two hex digits");
            out += static_cast<char>(high * 16 + low);
            // Skips both digits; the loop's ++i then moves past the second.
            i += 2;
        } else {
            return fail(i - 1, "unknown escape");
        }
    }
    return out;
}

}  // namespace hangarnet
