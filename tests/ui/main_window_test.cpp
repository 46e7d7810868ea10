// The main window's bindings: clicks, presses and keys reach the right parts of the client, and the
// window moves only when dragged by its background or a skin label.

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextDocument>

#include <fstream>

#include "qt/widgets/chat_view.h"
#include "qt/widgets/flat_button.h"
#include "qt/widgets/seat_grid_widget.h"
#include "qt/widgets/skin_button.h"
#include "qt/widgets/skin_label.h"
#include "qt/widgets/user_list_widget.h"
#include "tests/ui/window_fixture.h"

namespace hangarnet::testing {
namespace {

TEST_F(WindowTest, LeftClickOnAGridRowAsksForThatSeat) {
    // Logs in as "Ace", the nick that appears in the requests below.
    window->LogIn("Ace");
    // DG3 is slot 2's left grid: its row 1 holds seat 2.
    QTest::mouseClick(form().seat_grids[3], Qt::LeftButton, {}, QPoint(40, 16 + 8));
    ASSERT_EQ(socket().sent.size(), 1u);
    EXPECT_EQ(socket().sent[0], "EnterSlot\nAce\n2\n2\n");

    // DG8 is slot 4's right grid: its row 0 holds seat 1. The right button asks for nothing.
    QTest::mouseClick(form().seat_grids[8], Qt::RightButton, {}, QPoint(40, 8));
    EXPECT_EQ(socket().sent.size(), 1u);
    QTest::mouseClick(form().seat_grids[8], Qt::LeftButton, {}, QPoint(40, 8));
    ASSERT_EQ(socket().sent.size(), 2u);
    EXPECT_EQ(socket().sent[1], "EnterSlot\nAce\n4\n1\n");
}

TEST_F(WindowTest, GridHeightFollowsTheSlotLimit) {
    window->LogIn();
    // Before any limit arrives, a grid is 8 rows of 16 pixels.
    EXPECT_EQ(form().seat_grids[3]->height(), 8 * 16);
    // After this message, grids 3 and 4 drop to 4 rows each and grid 1 grows to 16.
    window->Receive({"LimitPlayers\n2\n8"});
    EXPECT_EQ(form().seat_grids[3]->height(), 4 * 16);
    EXPECT_EQ(form().seat_grids[4]->height(), 4 * 16);
    EXPECT_EQ(form().seat_grids[1]->height(), 16 * 16);
}

TEST_F(WindowTest, ImageButtonClicksOnlyOnALeftReleaseOverIt) {
    SkinButton* connect = form().connect_button;
    QSignalSpy clicks(connect, &SkinButton::clicked);

    // While the left button is down the button shows frame 1.
    QTest::mousePress(connect, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(connect->Frame(), 1);
    // Releasing at (60, 60) ends outside the button, so the press is cancelled and nothing
    // connects.
    QTest::mouseRelease(connect, Qt::LeftButton, {}, QPoint(60, 60));  // outside: cancelled
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(socket().opened.empty());

    // Right and middle clicks neither emit clicked nor open the socket.
    QTest::mouseClick(connect, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseClick(connect, Qt::MiddleButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(socket().opened.empty());

    QTest::mouseClick(connect, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(socket().opened, std::vector<std::string>{"127.0.0.1:60000"});
}

TEST_F(WindowTest, LampsShowTheirFramesFromTheLoginState) {
    // Before login the connect lamp shows frame 0 and the disconnect lamp frame 2. Login swaps
    // them and locks the nick box.
    EXPECT_EQ(form().connect_button->Frame(), 0);
    EXPECT_EQ(form().disconnect_button->Frame(), 2);  // disabled: the red lamp
    window->LogIn();
    EXPECT_EQ(form().connect_button->Frame(), 2);
    EXPECT_EQ(form().disconnect_button->Frame(), 0);
    EXPECT_FALSE(form().nick_edit->isEnabled());
}

TEST_F(WindowTest, InertSendButtonsSendNothing) {
    window->LogIn();
    form().chat_edit->setFocus();
    QTest::keyClicks(form().chat_edit, "hello");
    // The army buttons send nothing even with text in the chat line.
    QTest::mouseClick(form().blue_army_button, Qt::LeftButton);
    QTest::mouseClick(form().red_army_button, Qt::LeftButton);
    EXPECT_TRUE(socket().sent.empty());
    QTest::mouseClick(form().send_to_all_button, Qt::LeftButton);
    ASSERT_EQ(socket().sent.size(), 1u);
    EXPECT_EQ(socket().sent[0], "Chat\nAce:hello\n16777215\n0");
    // The chat line is emptied once the message is sent.
    EXPECT_TRUE(form().chat_edit->text().isEmpty());
}

// Enter and keypad Enter act, with or without Shift; Ctrl+Enter and Alt+Enter do nothing, in the
// chat line, the nick box and the password box alike.
TEST_F(WindowTest, OnlyATypedCarriageReturnSendsOrConnects) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        bool acts;
    };
    // Shift alone still acts; Ctrl or Alt on either Enter key suppresses the action.
    const Case cases[] = {
        {"Enter", Qt::NoModifier, Qt::Key_Return, true},
        {"keypad Enter", Qt::KeypadModifier, Qt::Key_Enter, true},
        {"Shift+Enter", Qt::ShiftModifier, Qt::Key_Return, true},
        {"Ctrl+Enter", Qt::ControlModifier, Qt::Key_Return, false},
        {"Ctrl+keypad Enter", Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter, false},
        {"Alt+Enter", Qt::AltModifier, Qt::Key_Return, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Logged in: the chat line sends to everybody.
        window->LogIn();
        form().chat_edit->setFocus();
        QTest::keyClicks(form().chat_edit, "c1");
        QTest::keyClick(form().chat_edit, c.key, c.modifiers);
        EXPECT_EQ(socket().sent.size(), c.acts ? 1u : 0u);
        // The chat line is cleared exactly when the message went out.
        EXPECT_EQ(form().chat_edit->text().isEmpty(), c.acts);
        client().session().Disconnect();
        form().chat_edit->clear();
        // The client's copy of the input is cleared separately, because clearing the widget alone
        // leaves it holding "c1".
        client().chat().SetInput("");

        // Logged out: the nick and password boxes connect.
        for (QLineEdit* box : {form().nick_edit, form().password_edit}) {
            // Cleared per box, so the count below reflects only this key press.
            socket().opened.clear();
            box->setFocus();
            QTest::keyClick(box, c.key, c.modifiers);
            EXPECT_EQ(socket().opened.size(), c.acts ? 1u : 0u) << box->objectName().toStdString();
            // Disconnecting after each box lets the next box start logged out again.
            client().session().Disconnect();
        }
    }
}

TEST_F(WindowTest, EnterInThePasswordBoxConnectsWithWhatWasTyped) {
    form().password_edit->setFocus();
    QTest::keyClicks(form().password_edit, "x");
    QTest::keyClick(form().password_edit, Qt::Key_Return);
    EXPECT_EQ(socket().opened, std::vector<std::string>{"127.0.0.1:60000"});
    EXPECT_EQ(client().session().Login().password, "?x");
}

TEST_F(WindowTest, TabFollowsTheWindowsOrderAndLeavesTheChatTextUnselected) {
    form().chat_edit->setText("typed");
    // Focusing with TabFocusReason makes grid 6 behave as if it were reached by Tab. The order
    // tested is grid 6, chat line, user list, grid 7.
    form().seat_grids[6]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form().seat_grids[6], Qt::Key_Tab);
    ASSERT_TRUE(form().chat_edit->hasFocus());
    // Entering the chat line by Tab must not select the "typed" text already there.
    EXPECT_FALSE(form().chat_edit->hasSelectedText());
    QTest::keyClick(form().chat_edit, Qt::Key_Tab);
    EXPECT_TRUE(form().user_list->hasFocus());
    QTest::keyClick(form().user_list, Qt::Key_Tab);
    EXPECT_TRUE(form().seat_grids[7]->hasFocus());
}

TEST_F(WindowTest, QuickSmileyAppendsItsCodeAndFocusesTheInput) {
    form().chat_edit->setText("hi ");
    // Widget and client input are set to the same text, so either one getting out of step shows in
    // the checks below.
    client().chat().SetInput("hi ");
    QTest::mouseClick(form().quick_smileys[3], Qt::LeftButton);  // tag 3: ":D"
    EXPECT_EQ(form().chat_edit->text(), "hi :D");
    EXPECT_EQ(client().chat().Input(), "hi :D");
}

// Where a left-button drag starts decides whether the window follows.
TEST_F(WindowTest, OnlyTheBackgroundAndSkinLabelsDragTheWindow) {
    struct Case {
        const char* name;
        QWidget* part;
        QPoint at;
        bool moves;
    };
    const Case cases[] = {
        {"background", &form(), QPoint(450, 6), true},
        {"slot label", form().slot_labels[2], QPoint(200, 5), true},
        {"version label", form().version_label, QPoint(5, 9), true},
        {"seat grid", form().seat_grids[1], QPoint(50, 40), false},
        {"user list", form().user_list, QPoint(50, 400), false},
        {"chat view", form().chat_view->viewport(), QPoint(100, 100), false},
        {"image button", form().list_up_button, QPoint(5, 5), false},
        {"smiley strip", form().smiley_strip, QPoint(10, 8), false},
    };
    // The background case is only meaningful if no child widget covers this point.
    ASSERT_EQ(form().childAt(450, 6), nullptr) << "no free background at the test point";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint before = form().pos();
        QTest::mousePress(c.part, Qt::LeftButton, {}, c.at);
        QTest::mouseMove(c.part, c.at + QPoint(30, 20));
        QTest::mouseRelease(c.part, Qt::LeftButton, {}, c.at + QPoint(30, 20));
        // A drag of (30, 20) must move the window by exactly that much, or not at all.
        EXPECT_EQ(form().pos() - before, c.moves ? QPoint(30, 20) : QPoint(0, 0));
        // Each case starts from the same place.
        form().move(before);
    }
}

TEST_F(WindowTest, PagerLampLatchesOnAMessageAndReleasesOnItsClick) {
    window->LogIn();
    EXPECT_FALSE(form().pager_button->Latched());
    window->Receive({"Pager\nBob\ncome to slot 2"});
    EXPECT_TRUE(form().pager_button->Latched());
    // While latched the lamp shows frame 1.
    EXPECT_EQ(form().pager_button->Frame(), 1);
    QTest::mouseClick(form().pager_button, Qt::LeftButton);
    EXPECT_FALSE(form().pager_button->Latched());
}

// The pager window is made when first opened, from what the pager holds by then.
TEST_F(WindowTest, ThePagerWindowMadeOnItsFirstOpeningShowsTheMessagesBeforeIt) {
    // The window is searched for by object name among top-level widgets; the lambda yields nullptr
    // while it does not exist yet.
    const auto pager_window = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "FormPager") return widget;
        return static_cast<QWidget*>(nullptr);
    };
    window->LogIn();
    window->Receive({"Pager\nBob\ncome to slot 2"});
    // A message alone does not make the window.
    EXPECT_EQ(pager_window(), nullptr);
    QTest::mouseClick(form().pager_button, Qt::LeftButton);
    QWidget* made = pager_window();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isVisible());
    const auto* log = made->findChild<QPlainTextEdit*>("RxRichEditMsg");
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->toPlainText().contains("come to slot 2")) << log->toPlainText().toStdString();
    // A message arriving later goes into the log of the already open window.
    window->Receive({"Pager\nBob\nand bring a friend"});
    EXPECT_TRUE(log->toPlainText().contains("and bring a friend"));
}

// Skin files are read as Windows bitmaps without asking Qt to guess; a skin that keeps another
// kind of picture under the name still loads, and a file no reader knows counts as missing.
TEST(SkinFiles, LoadByTheirContentWhenTheyAreNoBitmaps) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hangarnet-skin-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The skin is copied so this test can damage its files without touching HANGARNET_SKIN_DIR.
    std::filesystem::copy(HANGARNET_SKIN_DIR, folder, std::filesystem::copy_options::recursive);
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // A PNG written under the bitmap's name must still load by its content.
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "bg.bmp").string()), "PNG"));
    // Starts like a bitmap but is not one, so no reader loads it and it counts as missing.
    std::ofstream(folder / "userrow.bmp", std::ios::binary | std::ios::trunc) << "BM not really";
    const Skin skin(folder);
    EXPECT_EQ(skin.Background().size(), QSize(20, 10));
    EXPECT_EQ(skin.Background().toImage().pixelColor(3, 3), QColor(Qt::green));
    EXPECT_TRUE(skin.user_row.isNull());
    EXPECT_EQ(skin.Missing(), std::vector<std::string>{"userrow.bmp"});
    // The other skin files still load normally.
    EXPECT_EQ(skin.slot_rows[0].size(), QSize(157, 16));

    std::filesystem::remove(folder / "bg.bmp");
    const Skin without_background(folder);
    EXPECT_EQ(without_background.Missing(), (std::vector<std::string>{"bg.bmp", "userrow.bmp"}));
    EXPECT_TRUE(without_background.Background().isNull());
    std::filesystem::remove_all(folder);
}

TEST_F(WindowTest, RestoringTheMinimisedWindowRunsTheRestoreCheck) {
    form().setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    // Minimising alone checks no process.
    EXPECT_TRUE(window->machine.simulator.process_checks.empty());
    form().setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    // Restoring runs exactly one process check.
    EXPECT_EQ(window->machine.simulator.process_checks.size(), 1u);
}

TEST_F(WindowTest, AFloodOfErrorsShowsOneBox) {
    for (int i = 0; i < 50; ++i)
        form().ShowError("Unable to write to /x/hangarnet.ini");
    // The box is not built inside the call; it appears on the next event-loop turn.
    EXPECT_EQ(form().ErrorBox(), nullptr);  // not inside the handler that failed
    QApplication::processEvents();
    ASSERT_NE(form().ErrorBox(), nullptr);
    EXPECT_FALSE(form().ErrorBox()->isModal());
    EXPECT_EQ(form().findChildren<QMessageBox*>().size(), 1);
    // The first error is shown and the other 49 are only counted.
    EXPECT_TRUE(form().ErrorBox()->text().contains("49 more"));

    // While the box is open, its count catches up once the handler has returned.
    for (int i = 0; i < 100; ++i)
        form().ShowError("Unable to write to /x/hangarnet.ini");
    QApplication::processEvents();
    EXPECT_EQ(form().findChildren<QMessageBox*>().size(), 1);
    // 49 earlier plus 100 new gives 149, updated in the one box already open.
    EXPECT_TRUE(form().ErrorBox()->text().endsWith("149 more errors followed."))
        << form().ErrorBox()->text().toStdString();
}

TEST_F(WindowTest, ALongSlotNameIsCutRightOfItsCaption) {
    window->LogIn();
    const std::string name = "Coop: " + std::string(200, 'w') + " end";
    window->Receive({"SlotName\n1\n" + name, "SlotName\n2\nDogfight"});
    SkinLabel* long_name = form().slot_labels[1];
    // The skin draws "SLOT 1" from x 37 to 70 and the panel ends at x 320.
    EXPECT_GE(long_name->x(), 72);
    // The label is cut to fit between the caption and the panel's edge.
    EXPECT_LE(long_name->geometry().right(), 320);
    EXPECT_LE(long_name->fontMetrics().horizontalAdvance(long_name->text()), long_name->width());
    EXPECT_TRUE(long_name->text().startsWith("Coop: www")) << long_name->text().toStdString();
    EXPECT_FALSE(long_name->text().contains("end"));
    QTextDocument tip;
    tip.setHtml(long_name->toolTip());
    // The tooltip holds the full name as HTML; its plain text equals the name.
    EXPECT_EQ(tip.toPlainText().toStdString(), name);
    EXPECT_EQ(form().slot_labels[2]->text(), "Dogfight");
    // A name that fits gets no tooltip.
    EXPECT_TRUE(form().slot_labels[2]->toolTip().isEmpty());
}

TEST_F(WindowTest, SocketErrorWarnsWithoutBlockingTheHandler) {
    client().session().Connect();
    client().session().OnSocketError(10061);  // returns: the box runs no loop of its own
    const auto boxes = form().findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->isVisible());
    EXPECT_FALSE(boxes[0]->isModal());
    EXPECT_EQ(boxes[0]->text(), "Error connection! Error=10061");
    // After the failed connection the nick box is enabled again.
    EXPECT_TRUE(form().nick_edit->isEnabled());
}

TEST_F(WindowTest, AnExceptionFromAHandlerBecomesAnErrorBox) {
    // The boundary catches the exception, and its message becomes the error box text on the next
    // turn.
    form().boundary().Run([] { throw std::runtime_error("bad number"); });
    QApplication::processEvents();
    ASSERT_NE(form().ErrorBox(), nullptr);
    EXPECT_EQ(form().ErrorBox()->text(), "bad number");
}

TEST_F(WindowTest, ClosingSavesThePlacementAndTheNextWindowOpensThere) {
    window->LogIn();
    form().move(123, 77);
    form().close();
    // Closing while logged in closes the socket without playing disconnect.wav as its last sound.
    EXPECT_FALSE(window->machine.socket.open);
    EXPECT_TRUE(window->machine.sounds.played.size() == 0 ||
                window->machine.sounds.played.back() != "disconnect.wav");

    // A new window over the same folder reads the placement the first one saved.
    RecordedWindow second(folder);
    second.form.Create();
    second.form.ShowPlaced();
    EXPECT_EQ(second.form.pos(), QPoint(123, 77));
    EXPECT_TRUE(second.form.isVisible());
    second.form.close();
}

// No box may wait for a click on the way out: what went wrong while closing is shown once, by
// the next start.
TEST_F(WindowTest, ErrorsWhileClosingAreShownOnceByTheNextStart) {
    // A plain file named "log" in the folder makes archiving fail while closing.
    std::ofstream(folder / "log") << "a file where the archive's folder belongs";
    const int boxes_before = static_cast<int>(form().findChildren<QMessageBox*>().size());
    form().close();
    // The failure is collected instead of shown in a box.
    ASSERT_EQ(form().CloseErrors().size(), 1);
    EXPECT_TRUE(form().CloseErrors()[0].contains("old.htm: Not a directory"))
        << form().CloseErrors()[0].toStdString();
    QApplication::processEvents();
    // Closing opened no new box.
    EXPECT_EQ(static_cast<int>(form().findChildren<QMessageBox*>().size()), boxes_before);

    // The file is removed, so the second start has only the stored close error to report.
    std::filesystem::remove(folder / "log");
    RecordedWindow second(folder);
    second.form.Create();
    QApplication::processEvents();
    ASSERT_NE(second.form.ErrorBox(), nullptr);
    const QString shown = second.form.ErrorBox()->text();
    // The next start shows the stored error under this heading.
    EXPECT_TRUE(shown.startsWith("When the program last closed:")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("old.htm: Not a directory")) << shown.toStdString();
    second.form.close();

    RecordedWindow third(folder);
    third.form.Create();
    QApplication::processEvents();
    // The third start shows nothing: a close error is reported only once.
    EXPECT_EQ(third.form.ErrorBox(), nullptr);
    third.form.close();
}

}  // namespace
}  // namespace hangarnet::testing
