// The smiley picker: its pictures load from the program folder, and clicks append codes.

#include <QLabel>
#include <QMovie>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "windows_test.h"

namespace hangarnet::testing {
namespace {

using SmileWindowTest = WindowsTest;

TEST_F(SmileWindowTest, ClicksAppendCodesInARowAndThePickerStaysOpen) {
    h.LogIn("Bob");
    h.client.chat().SetInput("hello ");
    bool checked = false;
    QTimer::singleShot(0, &h.smiles, [&] {
        QTest::mouseClick(h.smiles.Picture(17), Qt::LeftButton);  // rolleyes
        QTest::mouseClick(h.smiles.Picture(19), Qt::LeftButton);  // smile
        EXPECT_EQ(h.client.chat().Input(), "hello :re::)");
        EXPECT_TRUE(h.smiles.isVisible());
        checked = true;
        QTest::mouseClick(Control<QToolButton>(&h.smiles, "SpeedButton1"), Qt::LeftButton);
    });
    h.smiles.ExecModal();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(h.smiles.isVisible());
}

TEST_F(SmileWindowTest, EveryPictureLoadsAtItsControlsSizeAndInsertsItsOwnCode) {
    EXPECT_EQ(h.smiles.Picture(1)->movie(), nullptr) << "loaded when the picker first shows";
    h.smiles.show();
    for (int tag = 1; tag <= static_cast<int>(kSmileyCount); ++tag) {
        SCOPED_TRACE(tag);
        QLabel* picture = h.smiles.Picture(tag);
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->movie()->isValid())
            << kPickerPictures[static_cast<std::size_t>(tag - 1)].file;
        EXPECT_EQ(picture->movie()->currentImage().size(), picture->size());
        EXPECT_GT(picture->movie()->frameCount(), 1) << "animated";

        h.client.chat().SetInput("");
        QTest::mouseClick(picture, Qt::LeftButton);
        EXPECT_EQ(h.client.chat().Input(), PickerCode(tag));
    }
    h.smiles.hide();
}

}  // namespace
}  // namespace hangarnet::testing
