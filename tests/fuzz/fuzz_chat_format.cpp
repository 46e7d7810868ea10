// The chat formatter with a smiley table whose folder comes from the input too: no endless loop,
// and no markup of the text survives unescaped.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/chat/chat_format.h"
#include "core/chat/smileys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::string folder(input.substr(0, cut == std::string_view::npos ? 0 : cut));
    const std::string_view text = cut == std::string_view::npos ? input : input.substr(cut + 1);
    const auto table = hangarnet::SmileyTable::Build("/w" + folder);
    const std::string html = hangarnet::FormatChatText(text, table);
    // Every '<' of the result opens one of the program's own tags.
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const std::string_view rest = std::string_view(html).substr(at);
        if (!rest.starts_with("<font") && !rest.starts_with("</font") && !rest.starts_with("<IMG"))
            std::abort();
    }
    return 0;
}
