#include "core/chat/chat_format.h"

#include <cstdio>

#include "core/chat/html_escape.h"

namespace hangarnet {

std::string HtmlColor(std::uint32_t colour) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(colour));
    const std::string_view digits(hex);
    std::string rgb;
    rgb.reserve(6);
    rgb += digits.substr(4, 2);
    rgb += digits.substr(2, 2);
    rgb += digits.substr(0, 2);
    return rgb;
}

std::uint32_t HtmlRgb(std::uint32_t colour) {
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
void ReplaceCode(std::vector<ChatSegment>& segments, const SmileyEntry& entry) {
    const std::string_view code = entry.code;
    if (code.empty()) return;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].kind != ChatSegmentKind::Text) continue;
        const std::size_t at = segments[i].text.find(code);
        if (at == std::string::npos) continue;

        ChatSegment& found = segments[i];
        ChatSegment smiley;
        smiley.kind = ChatSegmentKind::Smiley;
        smiley.name = found.name;
        smiley.colour = found.colour;
        smiley.text = code;
        smiley.picture = entry.picture;
        ChatSegment rest =
            TextSegment(std::string(code.size(), ' ') + found.text.substr(at + code.size()),
                        found.name, found.colour);

        if (at == 0) {
            segments[i] = std::move(smiley);
        } else {
            found.text.resize(at);
            segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(++i), std::move(smiley));
        }
        // The loop's next step lands on the rest, which may hold further occurrences.
        segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(rest));
    }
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
