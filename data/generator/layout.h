#pragma once

#include <QRect>

// Where the main window's controls sit (left, top, width, height in the 800 x 600 client
// area). The background paints its panels around these rectangles; the contact sheet lays
// the button strips over them to check the fit.
namespace art::layout {

struct Placed {
    const char* bitmap;
    QRect rect;
};

inline constexpr Placed kButtons[] = {
    {"close.bmp", {785, 3, 11, 11}},    {"minimiz.bmp", {770, 4, 8, 8}},
    {"connect.bmp", {549, 40, 21, 21}}, {"disco.bmp", {574, 40, 21, 21}},
    {"disco.bmp", {622, 40, 21, 21}},   {"green.bmp", {10, 19, 17, 17}},
    {"green.bmp", {338, 91, 17, 17}},   {"green.bmp", {339, 257, 17, 17}},
    {"green.bmp", {339, 424, 17, 17}},  {"up.bmp", {661, 8, 40, 17}},
    {"down.bmp", {662, 580, 38, 19}},   {"all.bmp", {258, 562, 22, 16}},
    {"OKL.bmp", {281, 562, 23, 16}},    {"VVS.bmp", {305, 562, 23, 16}},
};

// Slot name labels VsLabelG1..4 and the grids DG1..DG8 at their default row counts.
inline constexpr QRect kSlotLabels[] = {
    {32, 21, 288, 13}, {361, 93, 288, 13}, {361, 259, 288, 13}, {361, 427, 288, 13}};
inline constexpr QRect kGrids[] = {{6, 38, 157, 257},    {166, 38, 157, 257},  {337, 108, 157, 128},
                                   {496, 108, 157, 128}, {337, 275, 157, 129}, {496, 275, 157, 129},
                                   {337, 444, 157, 129}, {496, 444, 157, 129}};

inline constexpr QRect kEditNick{473, 22, 121, 13};
inline constexpr QRect kEditPass{474, 64, 122, 13};
inline constexpr QRect kChatPanel{8, 311, 316, 243};
inline constexpr QRect kSmileyStrip{10, 312, 296, 17};
inline constexpr QRect kEditChat{8, 564, 224, 12};
inline constexpr QRect kShapeColor{238, 565, 15, 10};
inline constexpr QRect kProgressBar{662, 27, 133, 3};
inline constexpr QRect kUserGrid{664, 32, 132, 541};
inline constexpr QRect kLabelVer{8, 579, 120, 19};

}  // namespace art::layout
