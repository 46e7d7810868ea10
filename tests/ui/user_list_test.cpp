// The user list's bindings: the left button selects, any release opens the menu for the
// selected row when it holds a user, keys and step buttons move the selection and the bar.

#include <QMenu>

#include "qt/widgets/position_bar.h"
#include "qt/widgets/skin_button.h"
#include "qt/widgets/user_list_widget.h"
#include "tests/ui/window_fixture.h"

namespace hangarnet::testing {
namespace {

// A window fixture with Ace logged in and three users seated: Ace and Cid outside any slot, Bob in
// slot 1. The tests drive the list with real mouse, key and step-button events, then check the
// selected row, the position bar's value and whether the user menu opened. RowPoint turns a row
// index into a point 30 pixels in from the left and 7 pixels below the row's top edge. MenuOpened
// reports whether the menu is showing and then hides it, so each check sees only a menu opened
// since the previous check. The tests expect rows past the last user to be selectable, but they
// open no menu.
class UserListTest : public WindowTest {
  protected:
    UserListTest() {
        window->LogIn("Ace");
        window->Receive({RecordedWindow::EnterSlot("10.0.0.1", "Ace", 0, 0, 0),
                         RecordedWindow::EnterSlot("10.0.0.2", "Bob", 1, 0, 1),
                         RecordedWindow::EnterSlot("10.0.0.3", "Cid", 0, 0, 3)});
    }
    QPoint RowPoint(int row) const { return QPoint(30, row * kUserRowHeight + 7); }
    QMenu& menu() { return *form().user_menu; }
    bool MenuOpened() {
        const bool visible = menu().isVisible();
        menu().hide();
        return visible;
    }
};

// Row 1 is Bob, so the menu opens. Row 7 holds no user: it is still selected and still moves the
// bar, but no menu opens.
TEST_F(UserListTest, MenuOpensOnlyForAUserRow) {
    ASSERT_EQ(client().lobby().roster().RosterCount(), 3);
    QTest::mouseClick(form().user_list, Qt::LeftButton, {}, RowPoint(1));
    EXPECT_EQ(client().user_list().SelectedRow(), 1);
    EXPECT_TRUE(MenuOpened());

    QTest::mouseClick(form().user_list, Qt::LeftButton, {}, RowPoint(7));
    EXPECT_EQ(client().user_list().SelectedRow(), 7);
    EXPECT_FALSE(MenuOpened());
    EXPECT_EQ(form().list_position_bar->Value(), 82);
}

// Once row 2's menu is hidden, a right click on row 20 leaves the selection on row 2 and reopens
// row 2's menu. After row 20 is selected, a right click on row 0 keeps row 20 selected, and no
// menu opens because row 20 holds no user.
TEST_F(UserListTest, RightButtonKeepsTheSelectionAndOpensItsMenu) {
    QTest::mouseClick(form().user_list, Qt::LeftButton, {}, RowPoint(2));
    menu().hide();
    QTest::mouseClick(form().user_list, Qt::RightButton, {}, RowPoint(20));
    EXPECT_EQ(client().user_list().SelectedRow(), 2);
    EXPECT_TRUE(MenuOpened());

    QTest::mouseClick(form().user_list, Qt::LeftButton, {}, RowPoint(20));
    menu().hide();
    QTest::mouseClick(form().user_list, Qt::RightButton, {}, RowPoint(0));
    EXPECT_EQ(client().user_list().SelectedRow(), 20);
    EXPECT_FALSE(MenuOpened());
}

TEST_F(UserListTest, MenuItemActsOnTheSelectedUser) {
    QTest::mouseClick(form().user_list, Qt::LeftButton, {}, RowPoint(1));
    ASSERT_TRUE(menu().isVisible());
    // The action is looked up by its object name. Its visible text is checked separately.
    QAction* stat = menu().findChild<QAction*>("Viewpilotstat1");
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->text(), "View pilot stat");
    stat->trigger();
    menu().hide();
    ASSERT_FALSE(socket().sent.empty());
    // The message sent on triggering must name the selected user, Bob, not the logged-in Ace.
    EXPECT_NE(socket().sent.back().find("Bob"), std::string::npos) << socket().sent.back();
}

TEST_F(UserListTest, KeysAndStepButtonsMoveSelectionBarAndView) {
    form().user_list->setFocus();
    QTest::keyClick(form().user_list, Qt::Key_Down);
    EXPECT_EQ(client().user_list().SelectedRow(), 1);
    EXPECT_EQ(form().list_position_bar->Value(), 98);
    QTest::keyClick(form().user_list, Qt::Key_End);
    // Row 39 is the last row: the down button leaves the selection there.
    EXPECT_EQ(client().user_list().SelectedRow(), 39);
    EXPECT_EQ(form().list_position_bar->Value(), 2);
    EXPECT_EQ(form().list_position_bar->PaintedWidth(), 2);
    EXPECT_GT(form().user_list->TopRow(), 0);  // row 39 is scrolled into view

    QTest::mouseClick(form().list_down_button, Qt::LeftButton);
    EXPECT_EQ(client().user_list().SelectedRow(), 39);
    QTest::mouseClick(form().list_up_button, Qt::LeftButton);
    EXPECT_EQ(client().user_list().SelectedRow(), 38);
    // Pressing the step buttons must leave keyboard focus in the list, so the Home key that
    // follows reaches it.
    EXPECT_TRUE(form().user_list->hasFocus());
    QTest::keyClick(form().user_list, Qt::Key_Home);
    EXPECT_EQ(form().user_list->TopRow(), 0);
    EXPECT_EQ(form().list_position_bar->Value(), 100);
}

}  // namespace
}  // namespace hangarnet::testing
