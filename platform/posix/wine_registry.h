#pragma once
// Reading string values of HKEY_LOCAL_MACHINE from a Wine prefix's registry file "system.reg",
// which holds the machine keys as text:
//
//   WINE REGISTRY Version 2
//   [Software\\1C\\IL-2 Sturmovik Forgotten Battles] 1700000000
//   "Directory"="C:\\Games\\IL2"
//
// Key names and value names are matched without regard to case. Strings are decoded with
// Wine's escapes: \\ \" and any other escaped character stand for themselves, \a \b \e \f \n \r
// \t \v are control characters, \x followed by one to four hex digits and \ followed by one to
// three octal digits give a UTF-16 code unit (surrogate pairs are joined; a lone one becomes
// U+FFFD). Raw bytes above 0x7F are read as UTF-8 where they form valid UTF-8, else as Latin-1.
// Values are returned as UTF-8. Plain strings, str(1)/str(2) strings and hex(1)/hex(2) data
// (UTF-16LE) count as strings; environment variables in expandable strings are not expanded.
// A key that only appears as the parent of a listed key exists (Wine creates it on loading).
// When a value is listed twice, the later one wins, as when Wine loads the file.

#include <filesystem>
#include <string>
#include <string_view>

namespace hangarnet {

struct RegistryValue {
    enum class Status {
        Found,          // value holds the string
        CannotOpenKey,  // no prefix, no readable registry file, or the key is not in it
        NoValue,        // the key exists but has no string value of that name
    };
    Status status = Status::CannotOpenKey;
    std::string value;    // UTF-8, when found
    std::string message;  // why it was not found, in words for a log or a message box

    bool Found() const { return status == Status::Found; }
};

// A string value of HKEY_LOCAL_MACHINE from the text of a "system.reg" file. keyPath is relative
// to HKEY_LOCAL_MACHINE with backslashes between its parts ("Software\1C\..."). Any text is
// safe to pass: malformed lines are skipped.
RegistryValue FindRegistryString(std::string_view fileText, std::string_view keyPath,
                                 std::string_view valueName);

// The same, read from <prefix>/system.reg.
RegistryValue ReadMachineString(const std::filesystem::path& prefix, std::string_view keyPath,
                                std::string_view valueName);

// The simulator's installation folder: value "Directory" of
// HKEY_LOCAL_MACHINE\SOFTWARE\1C\IL-2 Sturmovik Forgotten Battles. The simulator is a 32-bit
// program, so in a 64-bit prefix its installer wrote the key under Software\Wow6432Node; that
// view is asked first, then the plain key.
RegistryValue ReadSimulatorDirectory(const std::filesystem::path& prefix);

}  // namespace hangarnet
