/*
 * Reads and edits INI text. SplitLines cuts the file into body and ending pairs that view the
 * bytes read, and Locate finds the first matching section and key among them; ReadString and
 * WriteString both work from that result. Every call reads the whole file again through
 * ReadFileBytes. WriteString rebuilds the text line by line, copying untouched lines with their
 * own endings, and calls ReplaceFile only when the result differs from what was read.
 */
#include "core/settings/ini_file.h"

#include <stdexcept>
#include <vector>

#include "core/wire/errors.h"
#include "core/wire/text_fields.h"

namespace hangarnet {

namespace {

// ReadString skips these leading bytes, and WriteString keeps them at the front of the rewritten
// text.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct Line {
    std::string_view body;    // without its line ending
    std::string_view ending;  // "\r\n", "\n", "\r" or empty for a last line without one
};

// A "\r\n" pair is one ending, and a lone "\r" or "\n" is one each: "a\r\nb\n" gives {"a","\r\n"}
// and {"b","\n"}, with no empty line after a final ending. Bodies and endings view text, which
// must outlive the result.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back({text, {}});
            break;
        }
        const std::size_t width = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({text.substr(0, end), text.substr(end, width)});
        text.remove_prefix(end + width);
    }
    return lines;
}

std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool IsComment(std::string_view trimmed) {
    return !trimmed.empty() && (trimmed[0] == ';' || trimmed[0] == '#');
}

// The section name of a "[name]" line; nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view body) {
    // Any line whose first non-blank character is '[' is a header. The name stops at the first ']'
    // or at the line's end and is trimmed, so "[ System ] ;x" gives "System".
    const std::string_view t = Trim(body);
    if (t.empty() || t[0] != '[') return std::nullopt;
    const std::size_t close = t.find(']');
    return Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

struct KeyLine {
    std::string_view key;    // trimmed
    std::string_view value;  // trimmed, quotes still on
};

// Only the first '=' splits, so "a=b=c" has key "a" and value "b=c"; "=x" is a key line with an
// empty key.
std::optional<KeyLine> ParseKeyLine(std::string_view body) {
    const std::string_view t = Trim(body);
    if (t.empty() || t[0] == '[' || IsComment(t)) return std::nullopt;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

bool IsQuoted(std::string_view v) {
    return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.front() == v.back();
}

// Where a section and a key stand among the lines.
struct Place {
    std::optional<std::size_t> section;  // index of the section's header line
    std::optional<std::size_t> key;      // index of the key's line
    std::size_t last_in_section = 0;     // the header or the section's last key line
};

// Only the first header with a matching name is searched, and only up to the next header, so a
// later section of the same name is never read. Within that section the first matching key wins,
// and a header test comes before the key test, so "[a]=b" starts a section.
Place Locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    Place place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionName(lines[i].body)) {
            if (place.section) break;  // the end of the first matching section
            if (SameName(*name, section)) {
                place.section = i;
                place.last_in_section = i;
            }
            continue;
        }
        if (!place.section) continue;
        if (const auto kv = ParseKeyLine(lines[i].body)) {
            place.last_in_section = i;
            if (!place.key && SameName(kv->key, key)) place.key = i;
        }
    }
    return place;
}

std::string_view StripBom(std::string_view text) {
    return text.starts_with(kBom) ? text.substr(kBom.size()) : text;
}

// The trimmed names are checked because they are written trimmed. A key starting with '[' would
// read back as a header, one starting with ';' or '#' as a comment, and one holding '=' would
// split early; a ']' would cut a section name short.
void CheckNames(std::string_view section, std::string_view key) {
    const std::string_view s = Trim(section);
    const std::string_view k = Trim(key);
    if (s.empty() || s.find_first_of("]\r\n") != std::string_view::npos) {
        throw std::invalid_argument("Invalid settings section name '" + std::string(section) + "'");
    }
    if (k.empty() || k.find_first_of("=\r\n") != std::string_view::npos || k[0] == '[' ||
        IsComment(k)) {
        throw std::invalid_argument("Invalid settings key name '" + std::string(key) + "'");
    }
}

// The value as it goes into the file, quoted when the reading rules would otherwise change it.
std::string EncodeValue(std::string_view key, std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        throw std::invalid_argument("A line break cannot be stored in the setting '" +
                                    std::string(key) + "'");
    }
    // Reading trims blanks and strips one matching pair of quotes, so " a" is stored as "\" a\""
    // and "'x'" as "\"'x'\"", and each reads back unchanged.
    const bool needs_quotes =
        !value.empty() && (Trim(value).size() != value.size() || IsQuoted(value));
    if (!needs_quotes) return std::string(value);
    return "\"" + std::string(value) + "\"";
}

// The 64-bit sum is checked after each digit, so leading zeros pass ("000000001" is 1) while
// "100000000" is refused, as are any non-hex character and an empty string.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
    std::optional<std::uint32_t> hex;
    // The prefix needs a digit after it, so "0x" alone goes to StrToInt. Hex values above
    // 0x7FFFFFFF wrap: "0x80000000" gives -2147483648.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hex = ParseHex(text.substr(2));
    } else if (text.starts_with('$')) {
        hex = ParseHex(text.substr(1));
    } else {
        try {
            return StrToInt(text);
        } catch (const ConvertError&) {
            return std::nullopt;
        }
    }
    if (!hex) return std::nullopt;
    return static_cast<std::int32_t>(*hex);
}

// A Missing or Failed read gives the default. The 2047-byte cut applies to the default too, and
// the copy is made before file, which value may view, is destroyed.
std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view default_value) const {
    const FileBytes file = ReadFileBytes(path_);
    std::string_view value = default_value;
    if (file.status == ReadStatus::Ok) {
        const std::vector<Line> lines = SplitLines(StripBom(file.bytes));
        const Place place = Locate(lines, Trim(section), Trim(key));
        if (place.key) {
            value = ParseKeyLine(lines[*place.key].body)->value;
            if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
        }
    }
    return std::string(value.substr(0, kIniMaxValueLength));
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t default_value) const {
    // A missing key reaches ParseIniInteger as empty text, and whatever it rejects gives
    // default_value.
    return ParseIniInteger(ReadString(section, key, {})).value_or(default_value);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    CheckNames(section, key);
    const std::string encoded = EncodeValue(key, value);

    const FileBytes file = ReadFileBytes(path_);
    // Rebuilding an unreadable file from no bytes would drop its other lines, so only Missing goes
    // on; with empty bytes it creates the file.
    if (file.status == ReadStatus::Failed) throw WriteError(path_, file.cause);

    const std::string_view all = file.bytes;
    const std::string_view bom = all.starts_with(kBom) ? kBom : std::string_view{};
    const std::vector<Line> lines = SplitLines(all.substr(bom.size()));
    const Place place = Locate(lines, Trim(section), Trim(key));

    std::string_view newline = "\r\n";  // new lines follow the file's own line endings
    // The first line that has an ending sets it; a file with no endings, or no file, gets "\r\n".
    // Only added lines use it.
    for (const Line& line : lines) {
        if (!line.ending.empty()) {
            newline = line.ending;
            break;
        }
    }

    std::string out(bom);
    out.reserve(all.size() + key.size() + encoded.size() + section.size() + 8);
    auto put = [&](const Line& line) {
        out += line.body;
        out += line.ending;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The key keeps its stored spelling and indentation: writing "host" over "  Host=x" gives
        // "  Host=" followed by the new value.
        if (place.key && i == *place.key) {
            const std::string_view body = lines[i].body;
            out += body.substr(0, body.find_first_not_of(" \t"));  // keep the indentation
            out += ParseKeyLine(body)->key;
            out += '=';
            out += encoded;
            out += lines[i].ending;
            continue;
        }
        put(lines[i]);
        // A key missing from its section goes after the section's last key line, or after the
        // header when it has none, so blank and comment lines after the keys stay below it. A last
        // line without an ending first gets one.
        if (place.section && !place.key && i == place.last_in_section) {
            if (lines[i].ending.empty()) out += newline;
            out += Trim(key);
            out += '=';
            out += encoded;
            out += newline;
        }
    }
    // A file "a=1" without an ending becomes "a=1\r\n\r\n[S]\r\nk=v\r\n": an ending, a blank
    // separator line, then the new section.
    if (!place.section) {
        if (!lines.empty()) {
            if (lines.back().ending.empty()) out += newline;
            if (!Trim(lines.back().body).empty()) out += newline;
        }
        out += '[';
        out += Trim(section);
        out += ']';
        out += newline;
        out += Trim(key);
        out += '=';
        out += encoded;
        out += newline;
    }
    // Private also when the file existed with other bits: the settings hold the password.
    constexpr auto kPrivate =
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    if (file.status == ReadStatus::Ok && out == file.bytes) {
        // Start-up writes back the values it read: a file that would not change is not
        // rewritten, only made private. Nothing is lost when that fails.
        std::error_code ignored;
        std::filesystem::permissions(path_, kPrivate, std::filesystem::perm_options::replace,
                                     ignored);
        return;
    }
    ReplaceFile(path_, out, 0600, FileMode::Always);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    // The value is written in decimal whatever form the line had, so writing 255 over "$FF" stores
    // "255" and rewrites the file.
    WriteString(section, key, std::to_string(value));
}

}  // namespace hangarnet
