/*
 * Pins down the helpers that cut newline-separated lobby messages: NthPos counts occurrences from
 * 1, Field and Rest cut by line feeds, FieldCutter must agree with Field and NthPos everywhere,
 * IsCommand tests a prefix, and StrToInt accepts strict decimal integers only.
 */
#include "core/wire/text_fields.h"

#include <gtest/gtest.h>

#include "core/wire/errors.h"

namespace hangarnet {
namespace {

// NthPos gives the 1-based position of the nth occurrence, or 0 when it is missing, n is below 1
// or the needle is empty; occurrences may overlap, so the second "aa" in "aaaa" starts at 2 and
// the third at 3.
TEST(NthPos, CountsOverlappingOccurrencesFromOne) {
    struct Case {
        const char *needle, *text;
        int n, expected;
    };
    for (const Case c :
         {Case{"\n", "a\nb\nc", 1, 2}, Case{"\n", "a\nb\nc", 2, 4}, Case{"\n", "a\nb\nc", 3, 0},
          Case{"\n", "a\nb", 0, 0}, Case{"\n", "a\nb", -1, 0}, Case{"", "abc", 1, 0},
          Case{"aa", "aaaa", 2, 2}, Case{"aa", "aaaa", 3, 3}, Case{"Chat", "Chat", 1, 1}}) {
        EXPECT_EQ(NthPos(c.needle, c.text, c.n), c.expected) << c.needle << " in " << c.text;
    }
}

TEST(Fields, FieldAndRest) {
    // Field k is the text before the kth line feed and after the one before it: a trailing piece
    // with no line feed of its own counts as empty, and Rest(message, 2) is everything after the
    // second line feed, or the whole message when there are fewer.
    EXPECT_EQ(Field("Cmd\na\nb", 1), "Cmd");
    EXPECT_EQ(Field("Cmd\na\nb", 2), "a");
    EXPECT_EQ(Field("Cmd\na\nb", 3), "") << "a field without a line feed after it is empty";
    EXPECT_EQ(Field("Cmd\n\nb\n", 2), "");
    EXPECT_EQ(Field("Cmd", 1), "") << "field 1 needs its line feed too";
    EXPECT_EQ(Rest("Cmd\na\nb\nc", 2), "b\nc");
    EXPECT_EQ(Rest("Cmd\na", 2), "Cmd\na") << "too few line feeds: the whole message";
    EXPECT_EQ(Rest("Cmd\na\n", 2), "");
}

TEST(Fields, CutterAgreesWithFieldEverywhere) {
    for (const char* message : {"", "Cmd", "Cmd\n", "Cmd\na\nb", "Cmd\n\n\nx\n", "\n\n",
                                "EnterSlot\n1.2.3.4\nBob\n1\n2\n1\n5\n6\n0\n12\n"}) {
        const FieldCutter cutter(message);
        // Indexes -1 to 12 reach past both ends of every message, including the empty one.
        for (int k = -1; k <= 12; ++k)
            EXPECT_EQ(cutter.Field(k), Field(message, k)) << message << " field " << k;
        for (int n = 0; n <= 11; ++n) {
            const int p = NthPos("\n", message, n);
            // GoesOnAfter(n) holds only when the nth line feed exists and is not the last
            // character of the message.
            EXPECT_EQ(cutter.GoesOnAfter(n),
                      p > 0 && static_cast<std::size_t>(p) < std::string_view(message).size())
                << message << " after " << n;
        }
    }
}

TEST(Fields, CommandWordIsAPrefixTest) {
    // The command word only has to start the message, with no line feed required after it; the
    // test is case-sensitive and fails on a message shorter than the word.
    EXPECT_TRUE(IsCommand("KickFromSlotA\nBob", "KickFromSlot"));
    EXPECT_TRUE(IsCommand("KickFromSlotA\nBob", "KickFromSlotA"));
    EXPECT_FALSE(IsCommand("Chat", "ChatX"));
    EXPECT_FALSE(IsCommand("chat\nx", "Chat"));
    EXPECT_FALSE(IsCommand("", "Chat"));
}

TEST(StrToInt, AcceptsDecimalIntegersOnly) {
    EXPECT_EQ(StrToInt("0"), 0);
    EXPECT_EQ(StrToInt("-17"), -17);
    EXPECT_EQ(StrToInt("+5"), 5);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
    // Signs without digits, spaces, hex, leading dollar, values outside 32-bit range and a
    // trailing line feed all raise ConvertError, whose text quotes the input.
    for (const char* bad : {"", "-", "+", "12a", " 1", "1 ", "0x10", "$10", "2147483648",
                            "-2147483649", "99999999999999999999", "1\n"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << "'" << bad << "' converted";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace hangarnet
