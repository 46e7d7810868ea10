#pragma once
// The seat records behind the eight seat grids: 4 slots x 32 seats, laid out like a roster
// entry. Only the message handlers change it, through DrawUser, ClearUser and ResetSeats.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/lobby/roster.h"
#include "core/lobby/slot_state.h"

namespace hangarnet {

using SeatRecord = RosterEntry;

// Repaints one seat grid (tag 1..8); the main window implements it.
class SeatGridView {
  public:
    virtual ~SeatGridView() = default;
    virtual void RepaintGrid(int grid_tag) = 0;
};

class SeatTable {
  public:
    // A seat that is not in the table reads as an empty record.
    const SeatRecord& At(std::int32_t slot, std::int32_t seat) const;

    // Puts a user into a seat and repaints its grid. Slot 0 (no slot) does nothing, and so does
    // any slot or seat outside the table. Returns whether the table changed.
    bool DrawUser(SeatGridView& view, std::string_view address, std::string_view nick,
                  std::int32_t slot, std::int32_t seat, std::int32_t pilot_id, std::int32_t figure,
                  std::int32_t spare, std::int32_t icon);

    // Empties one seat and repaints its grid; a slot or seat outside the table does nothing.
    bool ClearUser(SeatGridView& view, std::int32_t slot, std::int32_t seat);

    // Empties every seat of the four slots; repaints nothing.
    void ResetSeats();

  private:
    std::array<std::array<SeatRecord, kSeatsPerSlot>, kSlotCount> seats_{};
};

}  // namespace hangarnet
