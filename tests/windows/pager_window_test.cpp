// The pager window's keys, its warning and its log, driven with real key events.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include "windows_test.h"

namespace hangarnet::testing {
namespace {

class PagerWindowTest : public WindowsTest {
  protected:
    // Each test starts logged in as Bob with the pager open. Its three controls are found by
    // object name.
    PagerWindowTest() {
        h.LogIn("Bob");
        h.client.pager().Open();  // shows the pager: the connection is open
        edit_to = Control<QLineEdit>(&h.pager, "EditTo");
        memo = Control<QPlainTextEdit>(&h.pager, "MemoMsg");
        log = Control<QPlainTextEdit>(&h.pager, "RxRichEditMsg");
    }

    QLineEdit* edit_to = nullptr;
    QPlainTextEdit* memo = nullptr;
    QPlainTextEdit* log = nullptr;
};

// Only Ctrl or Alt stop Enter from sending. Whether or not anything was sent, the key's release
// empties the message box and the stored message, and the recipient is kept.
TEST_F(PagerWindowTest, EnterInMessageBoxSendsExceptWithCtrlOrAltAndItsReleaseEmptiesTheBox) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        int key;
        bool sends;
    };
    const Case cases[] = {
        {"Enter", Qt::NoModifier, Qt::Key_Return, true},
        {"keypad Enter", Qt::KeypadModifier, Qt::Key_Enter, true},
        {"Shift+Enter", Qt::ShiftModifier, Qt::Key_Return, true},
        {"Ctrl+Enter", Qt::ControlModifier, Qt::Key_Return, false},
        {"Alt+Enter", Qt::AltModifier, Qt::Key_Return, false},
    };
    QTest::keyClicks(edit_to, "Ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.socket.sent.clear();
        QTest::keyClicks(memo, "hi");
        // The stored message follows what is typed into the box.
        ASSERT_EQ(h.client.pager().State().message, "hi");

        // Sending happens on the key press: the release is checked separately below.
        QTest::keyPress(memo, static_cast<Qt::Key>(c.key), c.modifiers);
        if (c.sends) {
            EXPECT_EQ(h.socket.sent, std::vector<std::string>{"Pager\nAnn\nBob: hi"});
            EXPECT_EQ(memo->toPlainText(), "");
            EXPECT_EQ(log->document()->lastBlock().text(), "Bob: hi");
        } else {
            EXPECT_TRUE(h.socket.sent.empty());
            EXPECT_EQ(memo->toPlainText(), "hi");
        }
        QTest::keyRelease(memo, static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(memo->toPlainText(), "");
        EXPECT_EQ(h.client.pager().State().message, "");
        // Only the press can send. The release clears the box without sending again.
        EXPECT_EQ(h.socket.sent.size(), c.sends ? 1u : 0u);
        EXPECT_EQ(edit_to->text(), "Ann");
    }
    EXPECT_TRUE(OpenBoxes().empty());
}

TEST_F(PagerWindowTest, HeldEnterSendsOnce) {
    QTest::keyClicks(edit_to, "Ann");
    QTest::keyClicks(memo, "hi");
    QTest::keyPress(memo, Qt::Key_Return);
    for (int repeat = 0; repeat < 3; ++repeat) {
        // The last argument marks these events as auto-repeats, like those a held key produces
        // between its first press and its final release.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r", true);
        QApplication::sendEvent(memo, &release);
        QApplication::sendEvent(memo, &press);
    }
    QTest::keyRelease(memo, Qt::Key_Return);
    EXPECT_EQ(h.socket.sent.size(), 1u);
    EXPECT_TRUE(OpenBoxes().empty()) << "a repeat must not ask for a recipient and a text";
}

TEST_F(PagerWindowTest, EnterInRecipientMovesToMessageAndSendsNothing) {
    // Focus changes take effect only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.pager));
    edit_to->setFocus();
    QTest::keyClicks(edit_to, "Ann");
    QTest::keyClick(edit_to, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_TRUE(h.socket.sent.empty());
    EXPECT_EQ(edit_to->text(), "Ann");
}

// Focus was left in the recipient field before closing. Reopening must still put it in the message
// box.
TEST_F(PagerWindowTest, ActivationPutsFocusInMessageBox) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.pager));
    edit_to->setFocus();
    h.pager.close();
    EXPECT_FALSE(h.pager.isVisible());
    h.client.pager().Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.pager));
    EXPECT_EQ(QApplication::focusWidget(), memo);
}

// Both Enters find no recipient, send nothing, and log nothing.
TEST_F(PagerWindowTest, MissingRecipientWarnsInOneModelessBox) {
    QTest::keyClicks(memo, "hi");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "again");
    QTest::keyClick(memo, Qt::Key_Return);

    EXPECT_TRUE(h.socket.sent.empty());
    const std::vector<QMessageBox*> boxes = OpenBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "the same warning twice is one box";
    EXPECT_EQ(boxes[0]->text(), "Enter user name and text!");
    EXPECT_FALSE(boxes[0]->isModal());
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Warning);
    EXPECT_EQ(boxes[0]->standardButtons(), QMessageBox::Ok);
    EXPECT_TRUE(log->toPlainText().isEmpty());
}

// Messages that arrive while the pager is closed set the unread flag, and they appear in the log
// when it opens again, a two-line message included. SpeedButton2 clears the log and the draft but
// keeps the recipient, and later messages are added to the cleared log.
TEST_F(PagerWindowTest, LogShowsMessagesReceivedWhileClosedAndClearKeepsRecipient) {
    QTest::keyClicks(edit_to, "Ann");
    QTest::keyClicks(memo, "hi");
    QTest::mouseClick(Control<QToolButton>(&h.pager, "SpeedButtonRun"), Qt::LeftButton);
    h.pager.close();
    h.Receive({"Pager\nBob\nAnn: two\nlines", "Pager\nBob\nAnn: bye"});
    EXPECT_FALSE(h.pager.isVisible());
    EXPECT_TRUE(h.client.pager().State().unread);

    h.client.pager().Open();
    EXPECT_TRUE(h.pager.isVisible());
    EXPECT_EQ(log->toPlainText(), "Bob: hi\nAnn: two\nlines\nAnn: bye");

    QTest::keyClicks(memo, "draft");
    QTest::mouseClick(Control<QToolButton>(&h.pager, "SpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(log->toPlainText(), "");
    EXPECT_EQ(memo->toPlainText(), "");
    EXPECT_EQ(edit_to->text(), "Ann");

    h.Receive({"Pager\nBob\nAnn: after"});
    EXPECT_EQ(log->toPlainText(), "Ann: after");
}

}  // namespace
}  // namespace hangarnet::testing
