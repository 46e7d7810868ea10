#pragma once
// Converting lobby text between the Windows code page of the "CodePage" setting and UTF-8, with
// iconv from the C library. Lobby text is bytes in that code page; the screen and the file
// system speak UTF-8.
//
// A conversion never fails or stops early; what the other side cannot carry is replaced:
//  - a byte the code page does not define (0x98 in code page 1251), or a multi-byte character
//    cut off at the end, becomes U+FFFD (the replacement character, shown as a question mark in
//    a diamond) and the conversion goes on with the next byte;
//  - a character the code page cannot write, and every byte of input that is not valid UTF-8,
//    becomes "?" (what Windows writes for a character its code page lacks) and the conversion
//    goes on with the next character.
// One converter is not safe to use from two threads at once.

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace hangarnet {

// The iconv name of a Windows code page number: "CP1251" for 1251, "UTF-8" for 65001, the
// ISO 8859 and KOI8 names for their Windows numbers, "CP<n>" for the rest.
std::string CodePageName(int codePage);

class CodePageConverter {
  public:
    // A converter for the code page, or nothing when iconv does not know it or it is not a
    // byte-oriented code page; *error then says why.
    static std::optional<CodePageConverter> Open(int codePage, std::string* error = nullptr);

    CodePageConverter(CodePageConverter&& other) noexcept;
    CodePageConverter& operator=(CodePageConverter&& other) noexcept;
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;
    ~CodePageConverter();

    int codePage() const { return codePage_; }

    // Code page bytes to UTF-8.
    std::string ToUtf8(std::string_view bytes) const;
    // UTF-8 to code page bytes.
    std::string FromUtf8(std::string_view utf8) const;

  private:
    CodePageConverter(int codePage, iconv_t toUtf8, iconv_t fromUtf8);
    void Close();

    int codePage_ = 0;
    iconv_t toUtf8_;
    iconv_t fromUtf8_;
};

}  // namespace hangarnet
