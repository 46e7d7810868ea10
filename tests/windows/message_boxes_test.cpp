// Errors shown after the handler, one box for a flood; the Yes/No question.

#include <QAbstractButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include "windows_test.h"

namespace hangarnet::testing {
namespace {

using MessageBoxesTest = WindowsTest;

// The 99 errors plus the thrown exception make 100 in total. The box shows the first one and
// counts the other 99. Another error while the box is open raises the count to 100 instead of
// opening a second box.
TEST_F(MessageBoxesTest, ErrorsAreShownAfterTheHandlerInOneBoxThatCountsTheFlood) {
    h.boundary.Run([&] {
        for (int i = 1; i <= 99; ++i)
            h.errors.ShowError("error " + std::to_string(i));
        throw std::runtime_error("last one");
    });
    // Boxes wait for the event loop, so none exists right after Run returns.
    EXPECT_TRUE(OpenBoxes().empty()) << "nothing opens inside the handler";

    QApplication::processEvents();
    std::vector<QMessageBox*> boxes = OpenBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->text(), "error 1\n\n99 more errors followed.");
    // The box is modeless, so the test goes on while it stays open.
    EXPECT_FALSE(boxes[0]->isModal());

    h.errors.ShowError("while open");
    QApplication::processEvents();
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes[0]->text(), "error 1\n\n100 more errors followed.");

    boxes[0]->button(QMessageBox::Ok)->click();
    QApplication::processEvents();
    // After the box is closed, the next error starts a fresh box with no count.
    EXPECT_TRUE(OpenBoxes().empty());
    h.errors.ShowError("fresh");
    QApplication::processEvents();
    boxes = OpenBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->text(), "fresh");
}

TEST_F(MessageBoxesTest, ErrorTextsInTheCodePageAndInUtf8BothRead) {
    // Bytes that form valid UTF-8 are read as UTF-8.
    h.errors.ShowError("Cannot open \xd0\x9c\xd0\xb8\xd1\x80.mis");  // UTF-8
    QApplication::processEvents();
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(OpenBoxes()[0]->text(), QString::fromUtf8("Cannot open Мир.mis"));
    // Deleting the box means the next check counts only the box opened for the second error.
    delete OpenBoxes()[0];

    // Bytes that are not valid UTF-8 are converted through the harness's text codec instead.
    h.errors.ShowError("nick \xe9\xff");  // not UTF-8: the code page's
    QApplication::processEvents();
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(OpenBoxes()[0]->text(), h.text.ToQString("nick \xe9\xff"));
}

// Box texts come from the lobby and the file system: a tag is text, never a link or a picture.
TEST_F(MessageBoxesTest, EveryBoxShowsMarkupAsText) {
    const std::string markup = "<a href=\"file:///etc/passwd\">x</a><img src=\"/p.png\"> is bad";
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"warning", [&] { h.boxes.ShowWarning(markup); }},
        {"error", [&] { h.errors.ShowError(markup); }},
        {"question", [&] { h.boxes.Confirm(markup); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        // Looks on every turn until the box is there (a question runs its own loop).
        QTimer closer;
        closer.callOnTimeout([&] {
            for (QMessageBox* box : OpenBoxes()) {
                shown = box->text();
                format = box->textFormat();
                box->close();
                closer.stop();
            }
        });
        // An interval of 0 fires on every event-loop turn, including turns of the loop that
        // Confirm runs itself.
        closer.start(0);
        c.open();
        // The timer stops only once a box has been seen and closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !closer.isActive(); }, 2000));
        EXPECT_EQ(shown, QString::fromStdString(markup));
        EXPECT_EQ(format, Qt::PlainText);
    }
}

// Enter gives the same answer as Yes, and Escape the same as No.
TEST_F(MessageBoxesTest, ConfirmAnswersYesOnlyForYes) {
    struct Case {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        bool yes;
    };
    const Case cases[] = {
        {"Yes", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, true},
        {"No", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, false},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
        {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString asked;
        // This fires inside Confirm's modal loop, where the question is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = box->text();
            c.answer(box);
        });
        EXPECT_EQ(h.boxes.Confirm("You sure want connect to Ann?"), c.yes);
        EXPECT_EQ(asked, "You sure want connect to Ann?");
    }
}

}  // namespace
}  // namespace hangarnet::testing
