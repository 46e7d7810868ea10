#pragma once
// Cutting lobby messages into fields. Lobby text is bytes in a Windows code page; positions in
// the rules are 1-based, as the lobby's peers count them.

#include <cstdint>
#include <string>
#include <string_view>

namespace hangarnet {

// 1-based position of the n-th occurrence of needle in text, or 0 when there are fewer than n
// (also 0 for n <= 0 and an empty needle). The search resumes one byte after each match's start.
int NthPos(std::string_view needle, std::string_view text, int n);

// Field k: the text between the (k-1)-th and the k-th line feed; empty when the k-th line feed
// is missing. Field 1 is the command word.
std::string_view Field(std::string_view message, int k);

// Rest k: everything after the k-th line feed; the whole message when it has fewer than k.
std::string_view Rest(std::string_view message, int k);

// The line feeds of a message found once, for a handler that cuts many fields from it: the same
// fields as Field() and Rest(), without searching from the start for each.
class FieldCutter {
  public:
    explicit FieldCutter(std::string_view message);
    std::string_view Field(int k) const;
    // Whether the message goes on after its n-th line feed.
    bool GoesOnAfter(int n) const;

  private:
    static constexpr int kMax = 32;
    std::string_view message_;
    int feeds_ = 0;
    std::size_t at_[kMax] = {};  // 0-based positions of the first line feeds
};

// True when the message is for the given command word: a prefix test, so "KickFromSlotA..."
// is also a message for "KickFromSlot".
bool IsCommand(std::string_view message, std::string_view word);

// Strict decimal conversion of a whole field to a 32-bit signed integer. Throws ConvertError
// with the text "'<field>' is not a valid integer value" when it does not convert.
std::int32_t StrToInt(std::string_view field);

}  // namespace hangarnet
