#pragma once
// The locale the simulator runs in. Wine reads the Unix arguments it is given in the character
// set of LC_CTYPE, and takes the Windows ANSI code page, in which an ANSI program such as the
// simulator sees its command line and its own path, from LC_CTYPE's language:
//   LC_CTYPE C (ASCII)   a Cyrillic folder in the simulator's path is garbled; it does not start
//   C.UTF-8, en_US.UTF-8 the path and nick arrive right in Unicode, but as code page 1252, so
//                        the simulator reads "C:\????\il2.exe" and a Cyrillic nick as "???"
//   ru_RU.UTF-8          right in Unicode and as code page 1251
// So the simulator gets a UTF-8 LC_CTYPE whose language writes the "CodePage" setting's code
// page, as a Windows machine's language for programs that are not Unicode would; the other
// categories (the language it speaks, dates, numbers) stay the player's.

#include <functional>
#include <string>
#include <string_view>

namespace hangarnet {

struct SimulatorLocale {
    std::string name;            // for LC_CTYPE, e.g. "ru_RU.UTF-8"
    bool has_code_page = false;  // Wine derives the wanted ANSI code page from it
};

// Whether glibc can load the locale (LOCPATH is honoured).
bool IsLocaleInstalled(const std::string& name);

// The locale for the simulator's LC_CTYPE, given the program's own (`current`, e.g. from LANG;
// "C" when nothing is set) and the code page:
//  - the program's own when it is UTF-8, installed and of a language of that code page;
//  - else the first installed UTF-8 locale of such a language (ru_RU, uk_UA, be_BY, bg_BG...
//    for 1251; the table covers the Windows ANSI code pages 874, 932, 936, 949, 950 and
//    1250 to 1258);
//  - else the program's own when it is UTF-8 and installed, else C.UTF-8: the text arrives
//    right in Unicode, and only the ANSI code page differs (has_code_page is false).
SimulatorLocale ChooseSimulatorLocale(
    int code_page, std::string_view current,
    const std::function<bool(const std::string&)>& installed = IsLocaleInstalled);

}  // namespace hangarnet
