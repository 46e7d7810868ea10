/*
 * Stores the 4 x 32 seat records, with slots 1 to 4 held in array rows 0 to 3. IsSlot and IsSeat
 * guard every access, so numbers out of range read an empty record or change nothing.
 */
#include "core/lobby/seat_table.h"

namespace hangarnet {

const SeatRecord& SeatTable::At(std::int32_t slot, std::int32_t seat) const {
    // One shared empty record is returned for every invalid seat, and the const reference keeps
    // callers from filling it.
    static const SeatRecord kEmpty{};
    if (!IsSlot(slot) || !IsSeat(seat)) return kEmpty;
    return seats_[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(seat)];
}

bool SeatTable::PutUser(const RosterEntry& entry) {
    if (!IsSlot(entry.Slot) || !IsSeat(entry.Seat)) return false;
    SeatRecord& record =
        seats_[static_cast<std::size_t>(entry.Slot - 1)][static_cast<std::size_t>(entry.Seat)];
    // Slot, Seat and State are not copied, so they stay 0 in every record of the table.
    record.SetAddress(entry.Address);
    record.SetNick(entry.Nick);
    record.PilotId = entry.PilotId;
    record.Figure = entry.Figure;
    record.Spare = entry.Spare;
    record.Icon = entry.Icon;
    return true;
}

bool SeatTable::ClearSeat(std::int32_t slot, std::int32_t seat) {
    if (!IsSlot(slot) || !IsSeat(seat)) return false;
    seats_[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(seat)] = SeatRecord{};
    return true;
}

void SeatTable::ClearAll() {
    for (auto& slot : seats_)
        slot.fill(SeatRecord{});
}

}  // namespace hangarnet
