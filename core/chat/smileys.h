#pragma once
// The smiley table: the 23 codes that chat lines turn into pictures, in the order the
// substitution runs, with the picture of each in the picture folder "<working folder>/Log/Images/".
// Also the codes that the seven quick buttons and the 23 picker pictures put into the chat input.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat/shared_text.h"

namespace hangarnet {

inline constexpr std::size_t kSmileyCount = 23;
inline constexpr std::size_t kSmileyReplacementLimit = 80;

struct SmileyEntry {
    std::string code;    // matched exactly, with case
    SharedText picture;  // full path of the picture file, shared with every chat line using it
    // The image tag `<IMG src="picture">` cut after its 80th character, as the table's fixed
    // field holds it. Chat lines do not use it: a cut tag would swallow the text after it, so
    // they write the whole tag (SmileyTag), which is the same text whenever nothing was cut.
    std::string replacement;
};

// The image tag of a picture, with the characters that would end the attribute escaped.
std::string SmileyTag(std::string_view picture);

class SmileyTable {
  public:
    SmileyTable() = default;  // empty: chat text passes without pictures

    // The table for a working folder (the process's current folder at start-up). The picture
    // folder is that folder without a trailing separator, followed by "/Log/Images/".
    static SmileyTable Build(const std::filesystem::path& working_folder);

    const std::vector<SmileyEntry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    // False when no code can occur in the text (none of their first characters is followed by
    // another character): most chat lines are settled without searching for each code.
    bool MayHoldCode(std::string_view text) const;

  private:
    std::vector<SmileyEntry> entries_;
    std::array<bool, 256> code_starts_{};  // the first characters of the codes (all two or more)
};

// The code a quick smiley button (tag 1 to 7) or a picker picture (tag 1 to 23) appends to the
// chat input; empty for any other tag.
std::string_view QuickButtonCode(int tag);
std::string_view PickerCode(int tag);

}  // namespace hangarnet
