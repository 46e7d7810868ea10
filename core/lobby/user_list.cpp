/*
 * Keeps the user list's selected row and the position bar value worked out from it, and tells the
 * view after each change. The row is limited to the list's visible rows, not to the roster, so it
 * can point past the last user. SelectedUser then gives nullptr, and releasing the mouse opens no
 * menu.
 */
#include "core/lobby/user_list.h"

#include <algorithm>
#include <cmath>

#include "core/lobby/lobby_state.h"
#include "core/ports/views.h"

namespace hangarnet {

int UserList::PositionBarValue(int row) {
    // Rounded to the nearest integer, halves to the even neighbour (row 1 gives 98).
    const double share = static_cast<double>(row) * 100.0 / kUserListRows;
    return 100 - static_cast<int>(std::nearbyint(share));
}

const RosterEntry* UserList::SelectedUser() const {
    return lobby_.roster().Entry(row_);
}

void UserList::Select(int row) {
    // Clamped to the visible rows, not to the roster count.
    row_ = std::clamp(row, 0, kUserListRows - 1);
    position_bar_ = PositionBarValue(row_);
    view_.SelectionChanged();
}

void UserList::OnKeyNavigation() {
    position_bar_ = PositionBarValue(row_);
    view_.SelectionChanged();
}

void UserList::OnMouseReleased() {
    position_bar_ = PositionBarValue(row_);
    view_.SelectionChanged();
    // The menu opens only on a row that holds a user.
    if (row_ < lobby_.roster().RosterCount()) view_.OpenUserMenu();
}

void UserList::SelectPrevious() {
    view_.FocusUserList();
    if (row_ > 0) Select(row_ - 1);
}

void UserList::SelectNext() {
    view_.FocusUserList();
    if (row_ < kUserListRows - 1) Select(row_ + 1);
}

}  // namespace hangarnet
