/*
 * Tests the converter between UTF-8 and Windows code pages: that defined bytes round-trip, that
 * what a page cannot hold becomes a replacement, how names are looked up, that unknown pages are
 * refused, and that a converter survives being moved. Each test first obtains its converters
 * through the local Open helper.
 */
#include "platform/posix/code_page.h"

#include <gtest/gtest.h>

namespace hangarnet {
namespace {

// Turns a failed open into a thrown runtime_error that carries the converter's message, so gtest
// reports the reason instead of the test dereferencing an empty optional.
CodePageConverter Open(int codePage) {
    std::string error;
    std::optional<CodePageConverter> converter = CodePageConverter::Open(codePage, &error);
    if (!converter) throw std::runtime_error(error);
    return std::move(*converter);
}

TEST(CodePage, CyrillicRoundTripsThroughCp1251) {
    const CodePageConverter cp1251 = Open(1251);
    const std::string utf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\x81\xD0\xB6!";
    const std::string bytes = "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6!";
    EXPECT_EQ(cp1251.FromUtf8(utf8), bytes);
    EXPECT_EQ(cp1251.ToUtf8(bytes), utf8);

    // Every byte the code page defines comes back as itself, NUL included.
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98) continue;
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(cp1251.FromUtf8(cp1251.ToUtf8(one)), one) << "byte " << b;
    }

    const std::string longText(200000, '\xEF');  // grows the output buffer many times
    EXPECT_EQ(cp1251.FromUtf8(cp1251.ToUtf8(longText)), longText);
    // Empty input must give empty output, not a replacement or an error.
    EXPECT_EQ(cp1251.ToUtf8(""), "");
}

TEST(CodePage, WhatTheCodePageCannotCarryIsReplacedAndTheRestKept) {
    const CodePageConverter cp1251 = Open(1251);
    const struct {
        std::string utf8;
        std::string bytes;
    } toCodePage[] = {
        {"a\xE6\x97\xA5\xE6\x9C\xAC b", "a?? b"},  // CJK letters
        {"\xF0\x9F\x98\x80\xD0\xAF", "?\xDF"},     // an emoji, then a Cyrillic letter
        {"a\xFF"
         "b\xC3(c",
         "a?b?(c"},                 // bytes that are not UTF-8
        {"\xED\xA0\x80x", "???x"},  // an encoded surrogate
        {"ok\xD0", "ok?"},          // cut off at the end
    };
    for (const auto& c : toCodePage)
        EXPECT_EQ(cp1251.FromUtf8(c.utf8), c.bytes) << c.utf8;

    EXPECT_EQ(cp1251.ToUtf8("a\x98\xC0"), "a\xEF\xBF\xBD\xD0\x90");  // 0x98 is undefined

    const CodePageConverter sjis = Open(932);
    // A lead byte left alone at the end becomes one replacement character, and the byte before it
    // is kept.
    EXPECT_EQ(sjis.ToUtf8("x\x82"), "x\xEF\xBF\xBD");  // a lead byte without its trail byte
    EXPECT_EQ(sjis.ToUtf8(sjis.FromUtf8("\xE6\x97\xA5")), "\xE6\x97\xA5");

    // With 65001, valid UTF-8 passes through unchanged and only the stray 0xFF is replaced.
    const CodePageConverter utf8 = Open(65001);
    EXPECT_EQ(utf8.ToUtf8("a\xFF\xD0\x9F"), "a\xEF\xBF\xBD\xD0\x9F");
}

TEST(CodePage, NamesAndUnknownCodePages) {
    EXPECT_EQ(CodePageName(1251), "CP1251");
    EXPECT_EQ(CodePageName(65001), "UTF-8");
    EXPECT_EQ(CodePageName(28595), "ISO-8859-5");
    EXPECT_EQ(CodePageName(20866), "KOI8-R");
    for (int codePage : {1252, 1250, 866, 20866, 28591, 936}) {
        EXPECT_TRUE(CodePageConverter::Open(codePage).has_value()) << codePage;
    }
    for (int codePage : {0, -1, 1200, 12000, 99999}) {
        std::string error;
        EXPECT_FALSE(CodePageConverter::Open(codePage, &error).has_value()) << codePage;
        // Every refusal must name the code page it was asked for.
        EXPECT_NE(error.find(std::to_string(codePage)), std::string::npos) << error;
    }

    CodePageConverter a = Open(1251);
    CodePageConverter b = std::move(a);
    EXPECT_EQ(b.FromUtf8("\xD0\xAF"), "\xDF");
    // Assigning back into the moved-from object must give a converter that works again.
    a = std::move(b);
    EXPECT_EQ(a.codePage(), 1251);
    EXPECT_EQ(a.ToUtf8("\xDF"), "\xD0\xAF");
}

}  // namespace
}  // namespace hangarnet
