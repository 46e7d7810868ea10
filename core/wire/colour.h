#pragma once
// Colour values as the lobby and the settings carry them: 0x00BBGGRR, low byte red.

#include <cstdint>

namespace hangarnet {

using Colour = std::uint32_t;

inline constexpr Colour kColourBlack = 0x00000000;
inline constexpr Colour kColourWhite = 0x00FFFFFF;
inline constexpr Colour kColourRed = 0x000000FF;
inline constexpr Colour kColourBlue = 0x00FF0000;
inline constexpr Colour kColourLightBlue = 0x00FF9090;
inline constexpr Colour kColourGrey = 0x00808080;
inline constexpr Colour kColourGameHost = 0x00008000;  // dark green

inline constexpr int RedOf(Colour c) {
    return static_cast<int>(c & 0xFF);
}
inline constexpr int GreenOf(Colour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline constexpr int BlueOf(Colour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

}  // namespace hangarnet
