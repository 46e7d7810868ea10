/*
 * Escapes text for the chat markup one character at a time. '&', '<' and '>' always become
 * entities, '"' does so only in attribute values, and every other byte is copied unchanged.
 */
#include "core/chat/html_escape.h"

namespace hangarnet {

namespace {

// quotes picks the attribute rule for '"' rather than the text-content rule.
void AppendEscaped(std::string& out, std::string_view text, bool quotes) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += quotes ? "&quot;" : "\"";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view text) {
    AppendEscaped(out, text, false);
}

void AppendHtmlAttribute(std::string& out, std::string_view value) {
    AppendEscaped(out, value, true);
}

std::string EscapeHtmlText(std::string_view text) {
    std::string out;
    // The reservation is only the least size; entities grow the string past it.
    out.reserve(text.size());
    AppendHtmlText(out, text);
    return out;
}

std::string EscapeHtmlAttribute(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    AppendHtmlAttribute(out, value);
    return out;
}

}  // namespace hangarnet
