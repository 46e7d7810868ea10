#pragma once
// Splitting a Windows command line into arguments the way a Windows program's C runtime does
// (Microsoft C runtime since Visual C++ 2008, the universal C runtime). Started under Wine, the
// simulator gets a command line rebuilt from our argument vector and splits it back with these
// rules, so splitting here hands it the arguments it would have seen on Windows.

#include <string>
#include <string_view>
#include <vector>

namespace hangarnet {

// The whole command line: the first word is the program name, which has rules of its own
// (see SplitProgramName), the rest is split by SplitWindowsArguments. An empty line gives no
// words; any other line gives at least the program name, which may be empty (a line starting
// with a blank).
std::vector<std::string> SplitWindowsCommandLine(std::string_view commandLine);

// The program name at the start of a command line and the text after it.
struct ProgramName {
    std::string name;
    std::string_view rest;  // everything after the program name's ending blank
};

// The program name: quotes toggle a quoted part and are dropped, backslashes are plain
// characters, and the first blank (space or tab) outside quotes ends it.
ProgramName SplitProgramName(std::string_view commandLine);

// The arguments after the program name:
//  - words are separated by runs of spaces and tabs outside quotes;
//  - a double quote starts or ends a quoted part and is dropped; inside quotes a doubled quote
//    ("") stands for one literal quote and the quoted part goes on;
//  - 2n backslashes before a quote give n backslashes and the quote has its usual meaning;
//    2n+1 backslashes before a quote give n backslashes and a literal quote;
//  - backslashes not followed by a quote are literal;
//  - "" on its own is an empty argument. Every other character is copied, bytes >= 0x80 too.
std::vector<std::string> SplitWindowsArguments(std::string_view arguments);

}  // namespace hangarnet
