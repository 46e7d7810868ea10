// The whole headless client fed an arbitrary stream: frame reader, inflation, dispatcher and
// every handler it reaches, then a countdown to its end. The first byte picks the read size.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/wire/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    hangarnet::ReplayOptions options;
    options.nick = "Ace";
    options.slot = data[0] % 5;
    options.chunk = 1 + data[0] % 97;
    options.ticks = 20;
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    hangarnet::ReplayToJson(stream, options);
    return 0;
}
