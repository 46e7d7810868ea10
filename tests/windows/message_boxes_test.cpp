// Errors shown after the handler, one box for a flood; the Yes/No question.

#include <QAbstractButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include "windows_test.h"

namespace hangarnet::testing {
namespace {

using MessageBoxesTest = WindowsTest;

TEST_F(MessageBoxesTest, ErrorsAreShownAfterTheHandlerInOneBoxThatCountsTheFlood) {
    h.boundary.Run([&] {
        for (int i = 1; i <= 99; ++i)
            h.errors.ShowError("error " + std::to_string(i));
        throw std::runtime_error("last one");
    });
    EXPECT_TRUE(OpenBoxes().empty()) << "nothing opens inside the handler";

    QApplication::processEvents();
    std::vector<QMessageBox*> boxes = OpenBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->text(), "error 1\n\n99 more errors followed.");
    EXPECT_FALSE(boxes[0]->isModal());

    h.errors.ShowError("while open");
    QApplication::processEvents();
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes[0]->text(), "error 1\n\n100 more errors followed.");

    boxes[0]->button(QMessageBox::Ok)->click();
    QApplication::processEvents();
    EXPECT_TRUE(OpenBoxes().empty());
    h.errors.ShowError("fresh");
    QApplication::processEvents();
    boxes = OpenBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->text(), "fresh");
}

TEST_F(MessageBoxesTest, ErrorTextsInTheCodePageAndInUtf8BothRead) {
    h.errors.ShowError("Cannot open \xd0\x9c\xd0\xb8\xd1\x80.mis");  // UTF-8
    QApplication::processEvents();
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(OpenBoxes()[0]->text(), QString::fromUtf8("Cannot open Мир.mis"));
    delete OpenBoxes()[0];

    h.errors.ShowError("nick \xe9\xff");  // not UTF-8: the code page's
    QApplication::processEvents();
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(OpenBoxes()[0]->text(), h.text.ToQString("nick \xe9\xff"));
}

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
