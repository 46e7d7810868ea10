#pragma once
// Comparing names the way Windows does: without regard to case. Names on disk are UTF-8 and the
// registry file decodes to UTF-8, so folding works on code points, not bytes.

#include <string>
#include <string_view>

namespace hangarnet {

// The text with every letter of the Latin, Greek and Cyrillic alphabets turned to lower case.
// Bytes that are not valid UTF-8 are kept as they are, so two different invalid names never
// fold to the same text.
std::string FoldCase(std::string_view utf8);

// The length of the strictly valid UTF-8 character starting at text[pos] (1 to 4), or 0 when
// the bytes there are not one (overlong forms, surrogates, values above U+10FFFF, cut off).
std::size_t Utf8CharacterLength(std::string_view text, std::size_t pos);

// Appends one code point as UTF-8.
void AppendUtf8(char32_t c, std::string& out);

// True when the two texts are equal without regard to case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace hangarnet
