#pragma once
// What the eight seat grids show. Grid k (tag 1..8) belongs to slot (k + 1) div 2; an odd k is
// the slot's left grid (even seats), an even k its right grid (odd seats). Row r shows seat 2r
// on the left and 2r + 1 on the right. The Qt grids only paint what DescribeCell says.

#include <cstdint>
#include <string>

#include "core/lobby/seat_table.h"
#include "core/lobby/slot_state.h"
#include "core/wire/colour.h"

namespace hangarnet {

inline constexpr int kGridCount = 8;
inline constexpr int kGridColumns = 4;
inline constexpr int kGridRowHeight = 16;
inline constexpr int kGridColumnWidths[kGridColumns] = {16, 83, 24, 33};
inline constexpr int kRankIconCount = 20;  // 18 pictures; icons 18 and 19 are blank

inline constexpr bool IsGrid(int tag) {
    return tag >= 1 && tag <= kGridCount;
}
inline constexpr int SlotOfGrid(int tag) {
    return (tag + 1) / 2;
}
inline constexpr bool IsLeftGrid(int tag) {
    return tag % 2 == 1;
}
inline constexpr std::int32_t SeatOfRow(int tag, int row) {
    return IsLeftGrid(tag) ? 2 * row : 2 * row + 1;
}
inline constexpr int GridOfSeat(std::int32_t slot, std::int32_t seat) {
    return 2 * slot - 1 + seat % 2;
}
inline constexpr int RowOfSeat(std::int32_t seat) {
    return seat / 2;
}

// Rows of each of a slot's grids: half the limit. A limit above the table's 32 seats shows the
// 16 rows the table holds; a negative one shows none.
int GridRows(std::int32_t slot_limit);
inline int GridHeight(std::int32_t slot_limit) {
    return GridRows(slot_limit) * kGridRowHeight;
}

// Background strips of the slot rows.
enum class RowStrip { None = -1, EmptyTop = 0, BlueTop = 1, RedTop = 2, Lower = 3 };

struct CellView {
    std::string text;
    Colour text_colour = kColourLightBlue;
    bool plain_font = false;  // column 0 drops the grid's bold italic
    RowStrip strip = RowStrip::None;
    int icon = -1;  // rank icon drawn centred in the cell, -1 for none
};

// What cell (column, row) of grid `tag` shows, read straight from the seat table.
CellView DescribeCell(const SeatTable& seats, const SlotState& slots, int tag, int column, int row);

}  // namespace hangarnet
