#include "core/chat/chat_format.h"

#include <algorithm>
#include <string>

#include "core/chat/html_escape.h"

namespace hangarnet {

std::string HtmlColor(std::uint32_t colour) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The lobby writes the value as hex digits, at least six, and takes the first six pair by
    // pair in reverse order: for values up to 0xFFFFFF that is RRGGBB.
    char digits[8];
    int count = 0;
    for (std::uint32_t v = colour; v != 0 || count < 6; v >>= 4)
        ++count;
    for (int i = count - 1, v = 0; i >= 0; --i, ++v)
        digits[i] = kHex[(colour >> (4 * v)) & 0xF];
    std::string rgb(6, '0');
    for (int pair = 0; pair < 3; ++pair) {
        rgb[static_cast<std::size_t>(2 * pair)] = digits[4 - 2 * pair];
        rgb[static_cast<std::size_t>(2 * pair + 1)] = digits[5 - 2 * pair];
    }
    return rgb;
}

std::uint32_t HtmlRgb(std::uint32_t colour) {
    if (colour <= 0xFFFFFF)  // 0x00BBGGRR: the bytes swapped
        return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    return static_cast<std::uint32_t>(std::stoul(HtmlColor(colour), nullptr, 16));
}

namespace {

ChatSegment TextSegment(std::string text, bool name, std::uint32_t colour) {
    ChatSegment s;
    s.kind = ChatSegmentKind::Text;
    s.name = name;
    s.colour = colour;
    s.text = std::move(text);
    return s;
}

// Replaces every occurrence of one code in the literal segments. A picture and the spaces that
// stand for its code are new segments; only the literal text after them is searched further.
// The segments are rebuilt in one pass, so a line full of codes costs time in its length.
void ReplaceCode(std::vector<ChatSegment>& segments, const SmileyEntry& entry) {
    const std::string_view code = entry.code;
    if (code.empty()) return;
    std::size_t first = 0;
    while (first < segments.size() && (segments[first].kind != ChatSegmentKind::Text ||
                                       segments[first].text.find(code) == std::string::npos))
        ++first;
    if (first == segments.size()) return;  // the common case: nothing to replace, nothing copied

    std::vector<ChatSegment> out;
    out.reserve(segments.size() + 4);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        ChatSegment& segment = segments[i];
        std::size_t at = i < first || segment.kind != ChatSegmentKind::Text
                             ? std::string::npos
                             : segment.text.find(code);
        if (at == std::string::npos) {
            out.push_back(std::move(segment));
            continue;
        }
        const std::string_view text = segment.text;
        std::size_t literal_from = 0;  // the literal text before the next picture
        bool after_picture = false;
        while (at != std::string::npos) {
            if (after_picture || at > 0) {
                std::string literal = after_picture ? std::string(code.size(), ' ') : std::string();
                literal += text.substr(literal_from, at - literal_from);
                out.push_back(TextSegment(std::move(literal), segment.name, segment.colour));
            }
            ChatSegment smiley;
            smiley.kind = ChatSegmentKind::Smiley;
            smiley.name = segment.name;
            smiley.colour = segment.colour;
            smiley.text = code;
            smiley.picture = entry.picture;
            out.push_back(std::move(smiley));
            literal_from = at + code.size();
            after_picture = true;
            at = text.find(code, literal_from);
        }
        std::string rest(code.size(), ' ');
        rest += text.substr(literal_from);
        out.push_back(TextSegment(std::move(rest), segment.name, segment.colour));
    }
    segments = std::move(out);
}

}  // namespace

std::vector<ChatSegment> FormatChatSegments(std::string_view text, const SmileyTable& smileys,
                                            std::uint32_t line_colour) {
    std::vector<ChatSegment> segments;
    segments.reserve(6);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        segments.push_back(TextSegment(" " + std::string(text), false, line_colour));
    } else {
        segments.push_back(TextSegment(std::string(text.substr(0, colon + 1)), true, kNameColour));
        segments.push_back(
            TextSegment(" " + std::string(text.substr(colon + 1)), false, line_colour));
    }
    const bool may_hold_code = std::any_of(segments.begin(), segments.end(), [&](const auto& s) {
        return smileys.MayHoldCode(s.text);
    });
    if (!may_hold_code) return segments;
    for (const SmileyEntry& entry : smileys.Entries())
        ReplaceCode(segments, entry);
    return segments;
}

void AppendSegmentsHtml(std::string& html, const std::vector<ChatSegment>& segments) {
    static const std::string kNameOpen =
        "<font SIZE=\"-1\" color=\"" + HtmlColor(kNameColour) + "\">";
    bool in_name = false;
    for (const ChatSegment& s : segments) {
        if (s.name != in_name) {
            html += s.name ? kNameOpen : "</font>";
            in_name = s.name;
        }
        if (s.kind == ChatSegmentKind::Smiley) {
            html += "<IMG src=\"";  // as SmileyTag, without a temporary string
            AppendHtmlAttribute(html, s.picture.str());
            html += "\">";
        } else {
            AppendHtmlText(html, s.text);
        }
    }
    if (in_name) html += "</font>";
}

std::string SegmentsHtml(const std::vector<ChatSegment>& segments) {
    std::string html;
    AppendSegmentsHtml(html, segments);
    return html;
}

std::string FormatChatText(std::string_view text, const SmileyTable& smileys) {
    return SegmentsHtml(FormatChatSegments(text, smileys, 0));
}

}  // namespace hangarnet
