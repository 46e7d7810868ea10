#pragma once
// The lobby user list's selection: one of its 40 rows (a row may be empty), a position bar that
// shows where it is, and the menu of the selected user.

#include "core/lobby/roster.h"

namespace hangarnet {

class LobbyState;
class UserListView;

inline constexpr int kUserListRows = 40;

class UserList {
  public:
    UserList(const LobbyState& lobby, UserListView& view) : lobby_(lobby), view_(view) {}

    // A row chosen with the mouse or the keys; kept within the list's rows.
    void Select(int row);
    void SelectPrevious();
    void SelectNext();
    // A selection key went down: the bar catches up with the row.
    void OnKeyNavigation();
    // A mouse button was released over the list: the menu opens on a user's row.
    void OnMouseReleased();

    int SelectedRow() const { return row_; }
    // The user in the selected row, or nullptr for an empty row.
    const RosterEntry* SelectedUser() const;
    // Where the position bar stands: 100 at the top row, 0 at the 40th.
    int PositionBar() const { return position_bar_; }
    static int PositionBarValue(int row);

  private:
    const LobbyState& lobby_;
    UserListView& view_;
    int row_ = 0;
    int position_bar_ = 100;
};

}  // namespace hangarnet
