#pragma once
// The seat records behind the eight seat grids: 4 slots x 32 seats, laid out like a roster
// entry. Only the lobby state changes it, as the server's messages say.

#include <array>
#include <cstdint>

#include "core/lobby/roster.h"
#include "core/lobby/slot_state.h"

namespace hangarnet {

using SeatRecord = RosterEntry;

class SeatTable {
  public:
    // A seat that is not in the table reads as an empty record.
    const SeatRecord& At(std::int32_t slot, std::int32_t seat) const;

    // Puts the user into the seat their entry names. Slot 0 (no slot) does nothing, and so does
    // any slot or seat outside the table. Returns whether the table changed.
    bool PutUser(const RosterEntry& entry);
    // Empties one seat; a slot or seat outside the table does nothing.
    bool ClearSeat(std::int32_t slot, std::int32_t seat);
    // Empties every seat of the four slots.
    void ClearAll();

  private:
    std::array<std::array<SeatRecord, kSeatsPerSlot>, kSlotCount> seats_{};
};

}  // namespace hangarnet
