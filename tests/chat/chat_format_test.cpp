#include "core/chat/chat_format.h"

#include <gtest/gtest.h>

#include <string>

namespace hangarnet {
namespace {

const std::string kImages = "/w/Log/Images/";

std::string Tag(const std::string& file) {
    return "<IMG src=\"" + kImages + file + "\">";
}

std::string WhiteName(const std::string& inner) {
    return "<font SIZE=\"-1\" color=\"FFFFFF\">" + inner + "</font>";
}

TEST(HtmlColorTest, WritesRedGreenBlue) {
    struct Case {
        std::uint32_t colour;
        const char* html;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        {255, "FF0000", 0xFF0000},
        {65280, "00FF00", 0x00FF00},
        {65535, "FFFF00", 0xFFFF00},
        {16777215, "FFFFFF", 0xFFFFFF},
        {0, "000000", 0},
        {0x00563412, "123456", 0x123456},
        {0x01000000, "000010", 0x000010},  // more than six digits: the first six, reversed
        {0xFFFFFFFF, "FFFFFF", 0xFFFFFF},  // -1 from the lobby
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlColor(c.colour), c.html) << c.colour;
        EXPECT_EQ(HtmlRgb(c.colour), c.rgb) << c.colour;
    }
}

// Every formatting example the lobby's chat has always shown, plus the texts that must never
// become markup. Ordinary text must come out byte for byte as it always did.
TEST(FormatChatTextTest, MatchesTheLobbyAndNeverEmitsChatTextAsMarkup) {
    const SmileyTable smileys = SmileyTable::Build("/w");
    struct Case {
        const char* text;
        std::string html;
    };
    const Case cases[] = {
        {"Bob:hi", WhiteName("Bob:") + " hi"},
        {"Bob: hi", WhiteName("Bob:") + "  hi"},
        {"hello", " hello"},
        {":hi", " :hi"},
        {"a:b:c", WhiteName("a:") + " b:c"},
        {"", " "},
        {"Bob;):hi", WhiteName("Bob" + Tag("wink.gif") + "  :") + " hi"},
        {"Bob:):hi", WhiteName("Bob:") + " ):hi"},  // the name ends at the first colon
        {":):)", " " + Tag("smile.gif") + "  " + Tag("smile.gif") + "  "},
        {":beer:", " " + Tag("beer.gif") + "      "},
        {":D", " " + Tag("biggrin.gif") + "  "},
        {":d", " :d"},
        {":p", " :p"},
        {"?(", " " + Tag("confused.gif") + "  "},
        {":re::)", " " + Tag("rolleyes.gif") + "    " + Tag("smile.gif") + "  "},
        {":re:)", " :re" + Tag("smile.gif") + "  "},  // ":)" comes first in the table
        {"Ace: go :letim: :[]",
         WhiteName("Ace:") + "  go " + Tag("wedge.gif") + "        " + Tag("mad.gif") + "   "},
        // Chat text is text, never markup.
        {"<b>x</b>", " &lt;b&gt;x&lt;/b&gt;"},
        {"<)", " &lt;)"},  // the escaped "&lt;)" must not become a wink
        {"a & b > c", " a &amp; b &gt; c"},
        {"<i>Bob</i>:hi <b>", WhiteName("&lt;i&gt;Bob&lt;/i&gt;:") + " hi &lt;b&gt;"},
        {"Bob:\"q\" ;)", WhiteName("Bob:") + " \"q\" " + Tag("wink.gif") + "  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatChatText(c.text, smileys), c.html) << c.text;
    }
}

TEST(FormatChatTextTest, EmptyTableLeavesCodesAsText) {
    EXPECT_EQ(FormatChatText("Bob::) <", SmileyTable{}), WhiteName("Bob:") + " :) &lt;");
}

// A working folder whose path holds codes: the pictures are never searched again, so nothing
// loops and every tag stays whole.
TEST(FormatChatTextTest, CodesInTheWorkingFolderStayInsideTheirTags) {
    const SmileyTable smileys = SmileyTable::Build("/home/x;)y:D:)");
    const std::string images = "/home/x;)y:D:)/Log/Images/";
    EXPECT_EQ(FormatChatText(":) ;) :D", smileys),
              " <IMG src=\"" + images + "smile.gif\">   <IMG src=\"" + images +
                  "wink.gif\">   <IMG src=\"" + images + "biggrin.gif\">  ");
}

TEST(FormatChatTextTest, QuotesAndAmpersandsInTheFolderAreEscapedInTheTag) {
    const SmileyTable smileys = SmileyTable::Build("/a\"b&c");
    EXPECT_EQ(FormatChatText(":)", smileys),
              " <IMG src=\"/a&quot;b&amp;c/Log/Images/smile.gif\">  ");
}

TEST(FormatChatSegmentsTest, SplitsNameTextAndPicturesWithTheirColours) {
    const SmileyTable smileys = SmileyTable::Build("/w");
    const auto segments = FormatChatSegments("Bob;):hi <:D", smileys, 255);
    using K = ChatSegmentKind;
    const std::vector<ChatSegment> expected = {
        {K::Text, true, kNameColour, "Bob", ""},
        {K::Smiley, true, kNameColour, ";)", kImages + "wink.gif"},
        {K::Text, true, kNameColour, "  :", ""},
        {K::Text, false, 255, " hi <", ""},
        {K::Smiley, false, 255, ":D", kImages + "biggrin.gif"},
        {K::Text, false, 255, "  ", ""},
    };
    EXPECT_EQ(segments, expected);
}

}  // namespace
}  // namespace hangarnet
