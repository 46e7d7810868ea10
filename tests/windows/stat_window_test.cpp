// The statistics window after the lobby server's replies.

#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>

#include "windows_test.h"

namespace hangarnet::testing {
namespace {

std::string Reply(const std::string& pilot, int first_figure) {
    std::string reply = "GetStatUser\n" + pilot + "\nignored\n";
    for (int figure = first_figure; figure < first_figure + 28; ++figure)
        reply += std::to_string(figure) + "\n";
    return reply;
}

class StatWindowTest : public WindowsTest {
  protected:
    StatWindowTest() { h.LogIn("Bob"); }

    // Row after row, caption, first and second figure.
    std::vector<std::string> Cells() {
        auto* grid = Control<QTableWidget>(&h.stat, "RxDrawGrid1");
        std::vector<std::string> cells;
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                cells.push_back(grid->item(row, column)->text().toStdString());
        return cells;
    }
    static std::vector<std::string> Expected(int first_figure) {
        std::vector<std::string> cells;
        for (int row = 0; row < kStatRows; ++row) {
            cells.emplace_back(kStatCaptions[static_cast<std::size_t>(row)]);
            cells.push_back(std::to_string(first_figure + 2 * row));
            cells.push_back(std::to_string(first_figure + 2 * row + 1));
        }
        return cells;
    }
};

TEST_F(StatWindowTest, ReplyShowsTheWindowWithTheFiguresAndASecondReplacesThem) {
    ASSERT_FALSE(h.stat.isVisible());
    h.Receive({Reply("Ace", 1)});
    EXPECT_TRUE(h.stat.isVisible());
    EXPECT_EQ(Control<QLabel>(&h.stat, "LabelPilot")->text(), "Ace");
    EXPECT_EQ(Cells(), Expected(1));

    h.Receive({Reply("Kat", -14)});
    EXPECT_TRUE(h.stat.isVisible());
    EXPECT_EQ(Control<QLabel>(&h.stat, "LabelPilot")->text(), "Kat");
    EXPECT_EQ(Cells(), Expected(-14));
}

TEST_F(StatWindowTest, GridHasTheWindowsColumnsAndAllRowsShowWithoutScrolling) {
    h.Receive({Reply("Ace", 1)});
    auto* grid = Control<QTableWidget>(&h.stat, "RxDrawGrid1");
    EXPECT_EQ(grid->columnWidth(0), 92);
    EXPECT_EQ(grid->columnWidth(1), 69);
    EXPECT_EQ(grid->columnWidth(2), 64);
    const int last_row_bottom = grid->rowViewportPosition(kStatRows - 1) + grid->rowHeight(0);
    EXPECT_LE(last_row_bottom, grid->viewport()->height());
}

TEST_F(StatWindowTest, DraggingTheLineBetweenColumnsResizesTheLeftOne) {
    h.Receive({Reply("Ace", 1)});
    auto* grid = Control<QTableWidget>(&h.stat, "RxDrawGrid1");
    QWidget* cells = grid->viewport();
    auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPointF at(x, 30);
        QMouseEvent event(type, at, cells->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(cells, &event);
    };
    const int line = grid->columnWidth(0);
    send(QEvent::MouseButtonPress, line, Qt::LeftButton);
    send(QEvent::MouseMove, line + 20, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, line + 20, Qt::NoButton);
    EXPECT_EQ(grid->columnWidth(0), 112);
    EXPECT_EQ(grid->columnWidth(1), 69);

    send(QEvent::MouseButtonPress, 40, Qt::LeftButton);  // inside a cell: selects, no sizing
    send(QEvent::MouseMove, 60, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 60, Qt::NoButton);
    EXPECT_EQ(grid->columnWidth(0), 112);
}

}  // namespace
}  // namespace hangarnet::testing
