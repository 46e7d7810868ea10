/*
 * Escapes text for HTML. Ampersands and angle brackets always become entities; double quotes
 * become entities only in the attribute form, because inside a quoted attribute a bare quote would
 * end the value. Every other byte passes through unchanged.
 */
#include "chat/html_escape.h"

namespace hangarnet {

namespace {

// The output is never shorter than the input, so the reserve is its floor: "a<b" grows from three
// bytes to six as "a&lt;b".
std::string Escape(std::string_view text, bool quotes) {
    std::string out;
    out.reserve(text.size());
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
    return out;
}

}  // namespace

std::string EscapeHtmlText(std::string_view text) {
    return Escape(text, false);
}

std::string EscapeHtmlAttribute(std::string_view value) {
    return Escape(value, true);
}

}  // namespace hangarnet
