/*
 * Converts path and command-line text between a code page and UTF-8. ASCII text is returned as is,
 * and every other call opens a fresh converter.
 */
#include "platform/posix/code_page_path.h"

#include <algorithm>
#include <optional>

#include "platform/posix/code_page.h"

namespace hangarnet {
namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Falls back to 1251 when the code page does not open; if that fails too, callers return the text
// unchanged.
std::optional<CodePageConverter> Open(int code_page) {
    if (auto converter = CodePageConverter::Open(code_page)) return converter;
    return CodePageConverter::Open(kDefaultCodePage);
}

}  // namespace

std::string CodePageToUtf8(int code_page, std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    const auto converter = Open(code_page);
    return converter ? converter->ToUtf8(text) : std::string(text);
}

std::string Utf8ToCodePage(int code_page, std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    const auto converter = Open(code_page);
    return converter ? converter->FromUtf8(text) : std::string(text);
}

}  // namespace hangarnet
