#pragma once
// hangarnet-wire replay: what the whole client makes of a captured stream.

#include <cstddef>
#include <string>
#include <string_view>

namespace hangarnet {

struct ReplayOptions {
    std::string nick;
    int slot = 0;           // the local user's CurrentSlot before the stream
    std::size_t chunk = 0;  // bytes per read, 0 for all at once
    int ticks = 0;          // join countdown ticks run after the stream
};

// The client's state after the stream, as one JSON document. Lobby bytes are mapped one to one
// onto U+0000..U+00FF.
std::string ReplayToJson(std::string_view stream, const ReplayOptions& options);

}  // namespace hangarnet
