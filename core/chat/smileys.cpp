/*
 * Builds the smiley table from fixed rows of code and picture file. Each file becomes a path under
 * the working folder's Log/Images folder, together with its image tag, and the first character of
 * each code is marked in code_starts_. MayHoldCode checks those marks as a cheap test before
 * formatting searches entry by entry. The quick buttons and the picker map 1-based tags to codes
 * through two fixed lists.
 */
#include "core/chat/smileys.h"

#include <algorithm>

#include "core/chat/html_escape.h"

namespace hangarnet {

namespace {

struct CodeAndFile {
    std::string_view code;
    std::string_view file;
};

// Formatting replaces codes entry by entry in this order, so the order here decides which of two
// overlapping codes takes the text first.
constexpr std::array<CodeAndFile, kSmileyCount> kTable{{
    {":)", "smile.gif"},          {":(", "frown.gif"},          {";)", "wink.gif"},
    {"?(", "confused.gif"},       {":D", "biggrin.gif"},        {":P", "tongue.gif"},
    {":[]", "mad.gif"},           {":re:", "rolleyes.gif"},     {":beer:", "beer.gif"},
    {":protest:", "protest.gif"}, {":idea:", "idea.gif"},       {":toshno:", "puke.gif"},
    {":boks:", "boks.gif"},       {":lamer:", "lamer.gif"},     {":bb:", "bye.gif"},
    {":love:", "love.gif"},       {":skromno:", "shuffle.gif"}, {":kiss:", "cheek_ki.gif"},
    {":pofig:", "pofig.gif"},     {":ept:", "eyes.gif"},        {":kruto:", "super.gif"},
    {":gulba:", "friday.gif"},    {":letim:", "wedge.gif"},
}};

// MayHoldCode looks only at characters with another one after them.
static_assert(std::all_of(kTable.begin(), kTable.end(),
                          [](const CodeAndFile& row) { return row.code.size() >= 2; }));

constexpr std::array<std::string_view, 7> kQuickCodes{":)", ";)", ":D", ":P", ":re:", ":(", ":[]"};

// Picker pictures are ordered by the name of their picture file.
constexpr std::array<std::string_view, kSmileyCount> kPickerCodes{
    ":beer:", ":D",        ":boks:",  ":bb:",    ":kiss:", "?(",      ":ept:",     ":gulba:",
    ":(",     ":idea:",    ":lamer:", ":love:",  ":[]",    ":pofig:", ":protest:", ":toshno:",
    ":re:",   ":skromno:", ":)",      ":kruto:", ":P",     ":letim:", ";)"};

template <std::size_t N>
std::string_view ByTag(const std::array<std::string_view, N>& codes, int tag) {
    // Tags count from 1; zero, negative tags and tags past the list give an empty code.
    if (tag < 1 || static_cast<std::size_t>(tag) > N) return {};
    return codes[static_cast<std::size_t>(tag) - 1];
}

}  // namespace

std::string SmileyTag(std::string_view picture) {
    return "<IMG src=\"" + EscapeHtmlAttribute(picture) + "\">";
}

SmileyTable SmileyTable::Build(const std::filesystem::path& working_folder) {
    std::string folder = working_folder.string();
    // Trailing slashes are dropped so the joined path has a single slash: "/game/" gives
    // "/game/Log/Images/smile.gif".
    while (folder.size() > 0 && folder.back() == '/')
        folder.pop_back();
    folder += "/Log/Images/";

    SmileyTable table;
    table.entries_.reserve(kTable.size());
    for (const CodeAndFile& row : kTable) {
        SmileyEntry entry;
        entry.code = row.code;
        entry.picture = folder + std::string(row.file);
        // The tag is cut to kSmileyReplacementLimit characters.
        entry.replacement = SmileyTag(entry.picture.str()).substr(0, kSmileyReplacementLimit);
        table.code_starts_[static_cast<unsigned char>(row.code.front())] = true;
        table.entries_.push_back(std::move(entry));
    }
    return table;
}

// A code's first character with at least one more character after it makes the text a candidate.
// Every code has two characters or more, so a text that is no candidate holds no code: ":)" is a
// candidate, a lone ":" is not.
bool SmileyTable::MayHoldCode(std::string_view text) const {
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (code_starts_[static_cast<unsigned char>(text[i])]) return true;
    return false;
}

std::string_view QuickButtonCode(int tag) {
    return ByTag(kQuickCodes, tag);
}

std::string_view PickerCode(int tag) {
    return ByTag(kPickerCodes, tag);
}

}  // namespace hangarnet
