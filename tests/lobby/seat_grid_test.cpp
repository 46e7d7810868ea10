/*
 * Tests how slots and seats map to the on-screen grids and rows, how SeatTable stores and clears
 * users by slot and seat, and how DescribeCell turns a grid tag, column and row into a CellView
 * for drawing. Each slot has two grids: even seats go to grid 2*slot-1 and odd seats to grid
 * 2*slot, two seats per row. Every test gets a fresh fixture with an empty SeatTable and a default
 * SlotState, and its helpers seat users in, and describe cells from, that same pair.
 */
#include "core/lobby/seat_grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/lobby/seat_table.h"

namespace hangarnet {
namespace {

// Builds a roster entry with a place and looks; pilot id, figure and icon default to 0.
RosterEntry User(const char* address, const char* nick, int slot, int seat, int pilot_id = 0,
                 int figure = 0, int icon = 0) {
    RosterEntry user;
    user.SetAddress(address);
    user.SetNick(nick);
    user.Slot = slot;
    user.Seat = seat;
    user.PilotId = pilot_id;
    user.Figure = figure;
    user.Icon = icon;
    return user;
}

class SeatGridTest : public ::testing::Test {
  protected:
    // Every seated test user has the same address and pilot id 77, so only nick, icon and figure
    // differ between them.
    void Seat(int slot, int seat, const char* nick, int icon, int figure = 0) {
        seats.PutUser(User("10.0.0.1", nick, slot, seat, 77, figure, icon));
    }
    // Reads the fixture's own table and slot state, so edits to slots.SlotLimit show up in later
    // cells.
    CellView Cell(int tag, int column, int row) const {
        return DescribeCell(seats, slots, tag, column, row);
    }

    SeatTable seats;
    SlotState slots;
};

TEST_F(SeatGridTest, GridSlotSeatAndRowMapping) {
    struct Case {
        int slot, seat, grid, row;
    };
    // Each case is checked both ways: slot 3 seat 5 is odd, so it lands on grid 2*3 = 6 at row 5/2
    // = 2, and grid 6 row 2 maps back to seat 2*2+1 = 5.
    for (const Case c : {Case{1, 0, 1, 0}, Case{1, 31, 2, 15}, Case{3, 0, 5, 0}, Case{3, 5, 6, 2},
                         Case{4, 14, 7, 7}, Case{2, 1, 4, 0}}) {
        EXPECT_EQ(GridOfSeat(c.slot, c.seat), c.grid);
        EXPECT_EQ(RowOfSeat(c.seat), c.row);
        EXPECT_EQ(SlotOfGrid(c.grid), c.slot);
        EXPECT_EQ(SeatOfRow(c.grid, c.row), c.seat);
    }
}

TEST_F(SeatGridTest, PutUserFillsTheSeatWithoutItsPlace) {
    RosterEntry user = User("192.168.100.200.7", "ABCDEFGHIJKLMNOPQRSTUV", 3, 5, 9, 7, 12);
    user.State = 1;
    ASSERT_TRUE(seats.PutUser(user));
    const SeatRecord& r = seats.At(3, 5);
    EXPECT_EQ(r.Address, "192.168.100.200");
    EXPECT_EQ(r.Nick, "ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(Cell(6, 1, 2).text, "ABCDEFGHIJKLMNOPQRST") << "shown cut to 20 bytes";
    EXPECT_EQ(r.PilotId, 9);
    EXPECT_EQ(r.Icon, 12);
    EXPECT_EQ(r.Slot + r.Seat + r.State, 0) << "slot, seat and state stay 0 in seat records";
}

TEST_F(SeatGridTest, OutOfTableSeatsChangeNothing) {
    Seat(1, 3, "Keep", 1);
    struct Case {
        int slot, seat;
    };
    // Slots 0 and 5 lie outside 1..4 and seats -1, 32 and 40 outside 0..31; both PutUser and
    // ClearSeat must refuse them.
    for (const Case c :
         {Case{0, 3}, Case{5, 3}, Case{-1, 0}, Case{1, 40}, Case{1, -1}, Case{1, 32}}) {
        EXPECT_FALSE(seats.PutUser(User("a", "Intruder", c.slot, c.seat)));
        EXPECT_FALSE(seats.ClearSeat(c.slot, c.seat));
    }
    EXPECT_EQ(seats.At(1, 3).Nick, "Keep");
    // At also answers for a place outside the table, with an empty record.
    EXPECT_EQ(seats.At(7, 99).Nick, "");
}

TEST_F(SeatGridTest, ClearSeatAndClearAllEmptyRecords) {
    Seat(2, 4, "Ann", 3, 5);
    Seat(4, 1, "Bob", 11);
    EXPECT_TRUE(seats.ClearSeat(2, 4));
    EXPECT_FALSE(seats.At(2, 4).Occupied());
    // Clearing resets every field, not just the nick: figure 5 goes back to 0.
    EXPECT_EQ(seats.At(2, 4).Figure, 0);
    seats.ClearAll();
    EXPECT_FALSE(seats.At(4, 1).Occupied());
}

TEST_F(SeatGridTest, TopRowStripAndColourFollowTheArmy) {
    struct Case {
        const char* name;
        int icon;
        RowStrip strip;
        Colour colour;
    };
    // Icons below 10 give blue text and 10 or more red. Icon 25 still gives red text but no army
    // strip, and -2 gives light blue with no strip.
    for (const Case c : {Case{"blue", 3, RowStrip::BlueTop, kColourBlue},
                         Case{"red", 12, RowStrip::RedTop, kColourRed},
                         Case{"no such rank", 25, RowStrip::None, kColourRed},
                         Case{"negative icon", -2, RowStrip::None, kColourLightBlue}}) {
        // One fixture serves every case, so the table is emptied before each one.
        seats.ClearAll();
        Seat(3, 0, "Top", c.icon);
        Seat(3, 2, "Lower", c.icon);
        // Grid 5 is slot 3's first grid: seat 0 is its row 0 and seat 2 its row 1, and column 1
        // holds the nick.
        const CellView top = Cell(5, 1, 0);
        EXPECT_EQ(top.text, "Top") << c.name;
        EXPECT_EQ(top.strip, c.strip) << c.name;
        EXPECT_EQ(top.text_colour, c.colour) << c.name;
        const CellView lower = Cell(5, 1, 1);
        EXPECT_EQ(lower.strip, RowStrip::Lower) << c.name;
        EXPECT_EQ(lower.text_colour, c.icon >= 10 ? kColourRed : kColourLightBlue) << c.name;
    }
}

TEST_F(SeatGridTest, EmptyRowsAndColumns) {
    // On an empty table the top row gets the EmptyTop strip; column 0 holds the row number, 1 the
    // nick, 2 the figure and 3 the icon.
    const CellView top = Cell(1, 1, 0);
    EXPECT_EQ(top.strip, RowStrip::EmptyTop);
    EXPECT_EQ(top.text, "");
    EXPECT_EQ(Cell(1, 0, 0).text, "") << "the top row has no number";
    // Row 1 of grid 1 is numbered 2 (row + 1); empty rows still show their number, in the plain
    // grey font.
    EXPECT_EQ(Cell(1, 0, 1).text, "2.");
    EXPECT_TRUE(Cell(1, 0, 1).plain_font);
    EXPECT_EQ(Cell(1, 0, 1).text_colour, kColourGrey);
    EXPECT_EQ(Cell(1, 3, 1).icon, -1);

    Seat(1, 2, "Figures", 4, 7);
    // Seat 2 of slot 1 is grid 1 row 1. A nonzero figure shows as text, and figure 0 shows
    // nothing.
    EXPECT_EQ(Cell(1, 2, 1).text, "7");
    EXPECT_EQ(Cell(1, 3, 1).icon, 4);
    Seat(1, 4, "NoFigure", 19, 0);
    EXPECT_EQ(Cell(1, 2, 2).text, "");
    EXPECT_EQ(Cell(1, 3, 2).icon, 19);
    Seat(1, 6, "OddIcon", 20);
    EXPECT_EQ(Cell(1, 3, 3).icon, -1) << "an icon with no picture draws nothing";
    EXPECT_EQ(Cell(1, 4, 3).text, "") << "columns past the fourth are blank";
}

TEST_F(SeatGridTest, RowNumbersAndSizeFollowTheLimit) {
    // Right-grid numbers continue after the left grid: slot 1's limit 32 gives 16 rows, so grid 2
    // row 1 is 16 + 2 = "18."; slot 3's 16 gives 8 rows, so grid 6 row 2 is 8 + 3 = "11.".
    EXPECT_EQ(Cell(2, 0, 1).text, "18.") << "slot 1 right grid, default limit 32";
    EXPECT_EQ(Cell(6, 0, 2).text, "11.") << "slot 3 seat 5";
    // A limit of 8 gives 4 rows at 16 pixels each, so 64 high, and grid 6 row 1 becomes 4 + 2 =
    // "6.".
    slots.SlotLimit[3] = 8;
    EXPECT_EQ(GridRows(slots.LimitOf(3)), 4);
    EXPECT_EQ(GridHeight(slots.LimitOf(3)), 64);
    EXPECT_EQ(Cell(6, 0, 1).text, "6.");
    struct Case {
        int limit, rows;
    };
    // GridRows halves the limit rounding down (17 gives 8), caps at 16 (33 and 1000 both give 16),
    // and gives 0 for a limit of 1, 0 or a negative number.
    for (const Case c :
         {Case{1, 0}, Case{0, 0}, Case{-10, 0}, Case{33, 16}, Case{1000, 16}, Case{17, 8}}) {
        EXPECT_EQ(GridRows(c.limit), c.rows) << c.limit;
    }
}

TEST_F(SeatGridTest, CellsOutsideTheGridsAreBlank) {
    // Tags 0 and 9 fall outside grids 1..8, and rows -1 and 40 fall outside the grid's rows; such
    // cells come back blank with no strip.
    EXPECT_EQ(Cell(0, 1, 0).strip, RowStrip::None);
    EXPECT_EQ(Cell(9, 1, 0).text, "");
    EXPECT_EQ(Cell(1, 1, 40).text, "");
    EXPECT_EQ(Cell(1, 1, -1).strip, RowStrip::None);
}

}  // namespace
}  // namespace hangarnet
