#pragma once
// A one-line, printable form of lobby messages for looking at traffic: a line feed is written
// \n, a backslash \\, and any other byte below 0x20 or above 0x7E \xHH (upper-case hex).

#include <optional>
#include <string>
#include <string_view>

namespace hangarnet {

std::string EscapeMessage(std::string_view message);

// The bytes of an escaped line, or nullopt with a reason when an escape is malformed.
std::optional<std::string> UnescapeMessage(std::string_view line, std::string* error = nullptr);

}  // namespace hangarnet
