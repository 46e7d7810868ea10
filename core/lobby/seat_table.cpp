#include "core/lobby/seat_table.h"

#include "core/lobby/seat_grid.h"

namespace hangarnet {

const SeatRecord& SeatTable::At(std::int32_t slot, std::int32_t seat) const {
    static const SeatRecord kEmpty{};
    if (!IsSlot(slot) || !IsSeat(seat)) return kEmpty;
    return seats_[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(seat)];
}

bool SeatTable::DrawUser(SeatGridView& view, std::string_view address, std::string_view nick,
                         std::int32_t slot, std::int32_t seat, std::int32_t pilot_id,
                         std::int32_t figure, std::int32_t spare, std::int32_t icon) {
    if (!IsSlot(slot) || !IsSeat(seat)) return false;
    SeatRecord& record = seats_[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(seat)];
    record.SetAddress(address);
    record.SetNick(nick);
    record.PilotId = pilot_id;
    record.Figure = figure;
    record.Spare = spare;
    record.Icon = icon;
    view.RepaintGrid(GridOfSeat(slot, seat));
    return true;
}

bool SeatTable::ClearUser(SeatGridView& view, std::int32_t slot, std::int32_t seat) {
    if (!IsSlot(slot) || !IsSeat(seat)) return false;
    seats_[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(seat)] = SeatRecord{};
    view.RepaintGrid(GridOfSeat(slot, seat));
    return true;
}

void SeatTable::ResetSeats() {
    for (auto& slot : seats_)
        slot.fill(SeatRecord{});
}

}  // namespace hangarnet
