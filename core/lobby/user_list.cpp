// The lobby user list's selection, position bar and menu.

#include <algorithm>
#include <cmath>

#include "core/lobby_client.h"

namespace hangarnet {

int Lobby::PositionBarValue(int row) {
    // Rounded to the nearest integer, halves to the even neighbour (row 1 gives 98).
    const double share = static_cast<double>(row) * 100.0 / kUserListRows;
    return 100 - static_cast<int>(std::nearbyint(share));
}

const RosterEntry* Lobby::SelectedUser() const {
    return roster_.Entry(user_list_.Row);
}

const SeatRecord& Lobby::ClickedSeatRecord() const {
    return seats_.At(slots_.CurrentSlot, slots_.ClickedSeat);
}

void Lobby::RxDrawGridAllClick(int row) {
    user_list_.Row = std::clamp(row, 0, kUserListRows - 1);
    user_list_.VsProgressBar1 = PositionBarValue(user_list_.Row);
    ports_.screen.StateChanged();
}

void Lobby::RxDrawGridAllKeyDown() {
    user_list_.VsProgressBar1 = PositionBarValue(user_list_.Row);
    ports_.screen.StateChanged();
}

void Lobby::RxDrawGridAllMouseUp() {
    user_list_.VsProgressBar1 = PositionBarValue(user_list_.Row);
    ports_.screen.StateChanged();
    if (user_list_.Row < roster_.RosterCount()) ports_.screen.OpenUserMenu();
}

void Lobby::VsButtonUpClick() {
    ports_.screen.FocusUserList();
    if (user_list_.Row > 0) RxDrawGridAllClick(user_list_.Row - 1);
}

void Lobby::VsButtonDownClick() {
    ports_.screen.FocusUserList();
    if (user_list_.Row < kUserListRows - 1) RxDrawGridAllClick(user_list_.Row + 1);
}

}  // namespace hangarnet
