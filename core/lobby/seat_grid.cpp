/*
 * Works out the text, colours, background strip and rank icon of one grid cell from one seat
 * record and its slot's limit. Nothing is stored, so each call reads the seat table afresh.
 */
#include "core/lobby/seat_grid.h"

#include <algorithm>

namespace hangarnet {

int GridRows(std::int32_t slot_limit) {
    // A limit of 7 gives 3 rows per grid, 40 gives 16, and -2 gives 0.
    return std::clamp(slot_limit / 2, 0, kSeatsPerSlot / 2);
}

CellView DescribeCell(const SeatTable& seats, const SlotState& slots, int tag, int column,
                      int row) {
    CellView cell;
    // Tags outside 1 to 8 and negative rows give a default cell; a row past the table makes At
    // return its empty record.
    if (!IsGrid(tag) || row < 0) return cell;
    const int slot = SlotOfGrid(tag);
    const int rows = GridRows(slots.LimitOf(slot));
    const SeatRecord& record = seats.At(slot, SeatOfRow(tag, row));
    // The text colour is red from Icon 10 up, unless the top row switches a blue-army user to
    // kColourBlue; an occupied seat with an icon above 19 gets no top strip.
    const bool red = record.Icon >= 10;

    cell.text_colour = red ? kColourRed : kColourLightBlue;
    if (row != 0) {
        cell.strip = RowStrip::Lower;
    } else if (!record.Occupied()) {
        cell.strip = RowStrip::EmptyTop;
    } else if (record.Icon >= 0 && record.Icon <= 9) {
        cell.strip = RowStrip::BlueTop;
        cell.text_colour = kColourBlue;
    } else if (record.Icon >= 10 && record.Icon <= 19) {
        cell.strip = RowStrip::RedTop;
    }

    switch (column) {
        case 0:
            cell.plain_font = true;
            cell.text_colour = kColourGrey;
            if (row != 0) {
                // Right-grid numbers go on after the left grid's: with limit 16 (8 rows), row 1 is
                // "2." on the left and "10." on the right; row 0 shows no number.
                const int number = IsLeftGrid(tag) ? row + 1 : row + 1 + rows;
                cell.text = std::to_string(number) + ".";
            }
            break;
        case 1:
            cell.text = record.ShownNick();
            break;
        case 2:
            // A Figure of 0 shows as an empty cell.
            if (record.Figure != 0) cell.text = std::to_string(record.Figure);
            break;
        case 3:
            if (record.Occupied() && record.Icon >= 0 && record.Icon < kRankIconCount)
                cell.icon = record.Icon;
            break;
        default:
            break;
    }
    return cell;
}

}  // namespace hangarnet
