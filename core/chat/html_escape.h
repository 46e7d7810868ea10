#pragma once
// Escaping for the markup the chat log builds around text it does not control.

#include <string>
#include <string_view>

namespace hangarnet {

// Text content: '&', '<' and '>' as entities; anything else unchanged.
std::string EscapeHtmlText(std::string_view text);

// A double-quoted attribute value: as text content, and '"' as well.
std::string EscapeHtmlAttribute(std::string_view value);

// The same, appended to out.
void AppendHtmlText(std::string& out, std::string_view text);
void AppendHtmlAttribute(std::string& out, std::string_view value);

}  // namespace hangarnet
