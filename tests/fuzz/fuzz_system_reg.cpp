// Wine's registry file reader on arbitrary text.

#include <cstdint>
#include <string_view>

#include "platform/posix/wine_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // One long key path and value name; the result is ignored, so only crashes or hangs fail.
    hangarnet::FindRegistryString(text, "Software\\1C\\IL-2 Sturmovik Forgotten Battles",
                                  "Directory");
    // A short two-part key with an empty value name.
    hangarnet::FindRegistryString(text, "a\\b", "");
    return 0;
}
