#pragma once
// Formatting one chat text into the markup of a chat line. Chat text is never markup: the text
// is cut into literal segments and the program's own markup (the white name font, the smiley
// image tags) is built around them. Smiley codes are looked for only inside literal segments,
// entry by entry in table order, leftmost first; a picture is followed by as many spaces as its
// code has characters; a picture is never searched again. Finally '&', '<' and '>' in literal
// segments are escaped. Ordinary text (none of those three characters, no code inside a working
// folder path) comes out exactly as the lobby has always written it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat/shared_text.h"
#include "core/chat/smileys.h"

namespace hangarnet {

inline constexpr std::uint32_t kNameColour = 16777215;  // white

// A colour value 0x00BBGGRR as six upper-case hex digits RRGGBB. Values above 0xFFFFFF keep the
// lobby's conversion: the first six of their hex digits, pair by pair in reverse order.
std::string HtmlColor(std::uint32_t colour);

// The colour HtmlColor names, as 0xRRGGBB, for a view that paints without HTML.
std::uint32_t HtmlRgb(std::uint32_t colour);

enum class ChatSegmentKind { Text, Smiley };

struct ChatSegment {
    ChatSegmentKind kind = ChatSegmentKind::Text;
    bool name = false;         // inside the sender's name, painted in the name colour
    std::uint32_t colour = 0;  // colour value of the text: kNameColour or the line's colour
    std::string text;          // Text: the bytes shown, not escaped; Smiley: its code
    SharedText picture;        // Smiley: path of the picture file (the table's own copy)

    bool operator==(const ChatSegment&) const = default;
};

// The segments of a formatted chat text. The sender's name is the text up to and including its
// first colon, when that colon is not the first character; the rest follows after one space.
// Without a name the text follows one space.
std::vector<ChatSegment> FormatChatSegments(std::string_view text, const SmileyTable& smileys,
                                            std::uint32_t line_colour);

// The markup of formatted segments (the name font, escaped text, image tags).
std::string SegmentsHtml(const std::vector<ChatSegment>& segments);
void AppendSegmentsHtml(std::string& html, const std::vector<ChatSegment>& segments);

// FormatChatSegments followed by SegmentsHtml.
std::string FormatChatText(std::string_view text, const SmileyTable& smileys);

}  // namespace hangarnet
