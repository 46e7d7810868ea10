#pragma once
// An INI file read and written by the rules of the Windows private-profile calls, which the
// settings and placement files have always followed:
//  - section and key names are matched without regard to ASCII case; the first match counts;
//  - spaces and tabs around names and values are ignored, and one pair of matching quotes
//    around a value is removed; lines starting with ';' or '#' are comments;
//  - a string is read up to 2047 bytes; a missing key gives the default;
//  - an integer is read as text: more than two characters starting "0x"/"0X", or starting "$",
//    is hexadecimal, anything else decimal; a missing or unreadable value gives the default;
//  - every write goes to the file at once and changes only the line of that key (a missing key
//    is added at the end of its section, a missing section at the end of the file; the file has
//    mode 0600 after every write, created or rewritten); every other line is kept byte for byte.
// Every call reads the file again, so edits made by hand while the program runs are seen.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings/file_replace.h"

namespace hangarnet {

inline constexpr std::size_t kIniMaxValueLength = 2047;

// Integer text by the reading rule above; nullopt when it is not a number that fits 32 bits.
// Hexadecimal covers the whole 32 bits, so "$FFFFFFFF" is -1.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

class IniFile {
  public:
    explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& Path() const { return path_; }

    // A file that is missing or cannot be read gives the defaults.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view default_value) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t default_value) const;

    // Throw WriteError ("Unable to write to <path>") when the file, its folder or an existing
    // file that cannot be read refuses the write; the file is then unchanged. A value that
    // would not read back the same (surrounding spaces or quotes) is written inside quotes.
    // Names holding line breaks, '=' (keys) or ']' (sections), and values holding line breaks,
    // are refused with std::invalid_argument, since they would change other lines.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  private:
    std::filesystem::path path_;
};

}  // namespace hangarnet
