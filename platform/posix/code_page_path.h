#pragma once
// Paths and command lines arrive from the core in the lobby's code page; the file system and
// the launcher take UTF-8. Plain ASCII, the usual case, passes unchanged.

#include <string>
#include <string_view>

namespace hangarnet {

// The code page of lobby text until the settings say otherwise (Cyrillic, as the lobby's
// players have always used).
inline constexpr int kDefaultCodePage = 1251;

// Code page text as UTF-8 (a code page iconv does not know is read as the default 1251).
std::string CodePageToUtf8(int code_page, std::string_view text);
// UTF-8 as code page text.
std::string Utf8ToCodePage(int code_page, std::string_view text);

}  // namespace hangarnet
