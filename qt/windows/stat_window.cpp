/*
 * Builds a fixed-size black tool window with the pilot's name above a read-only table of kStatRows
 * rows and three columns, and fills both from stats_.Figures() through text_.ToQString in Refresh.
 * The table's headers are hidden, so column widths change through an event filter on its viewport.
 * A left press within two pixels of a column's right line starts a drag, mouse moves set that
 * column's width, and the release ends it, with sizing_column_ holding the dragged column in
 * between. ShowOrRaise refreshes, centres the window only on its first showing, then shows it and
 * brings it forward.
 */
#include "qt/windows/stat_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/stats/pilot_stats.h"
#include "platform/qt/code_page_text.h"

namespace hangarnet {

namespace {

constexpr int kClientWidth = 250;
constexpr int kClientHeight = 304;
constexpr int kColumns = 3;
// Starting widths: 92 + 69 + 64 = 225 pixels inside the 232-pixel-wide table.
constexpr std::array<int, kColumns> kColumnWidths = {92, 69, 64};
constexpr int kRowHeight = 19;        // 18 pixels and the line below
constexpr int kLineGrabDistance = 2;  // how close to a column line a drag starts
// Floor for a dragged column's width, also given to the hidden horizontal header as its minimum
// section size.
constexpr int kNarrowestColumn = 8;

}  // namespace

StatWindow::StatWindow(const PilotStats& stats, const CodePageText& text, QWidget* parent)
    : QWidget(parent, Qt::Tool), stats_(stats), text_(text) {
    setObjectName(QStringLiteral("FormStat"));
    setWindowTitle(QStringLiteral("Pilot stat"));
    setFixedSize(kClientWidth, kClientHeight);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    // The system palette is kept: its Base colour becomes the label text on the black window, and
    // the table's palette starts from it.
    const QPalette system = palette();
    QPalette black = system;
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, system.color(QPalette::Base));
    setPalette(black);
    setAutoFillBackground(true);

    label_pilot_ = new QLabel(this);
    label_pilot_->setObjectName(QStringLiteral("LabelPilot"));
    label_pilot_->setGeometry(0, 2, kClientWidth, 20);
    label_pilot_->setAlignment(Qt::AlignCenter);
    label_pilot_->setTextFormat(Qt::PlainText);  // the pilot's name comes from the lobby
    QFont heading = small;
    heading.setPixelSize(16);
    heading.setBold(true);
    label_pilot_->setFont(heading);

    grid_ = new QTableWidget(kStatRows, kColumns, this);
    grid_->setObjectName(QStringLiteral("RxDrawGrid1"));
    grid_->setGeometry(9, 25, 232, 271);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->horizontalHeader()->setMinimumSectionSize(kNarrowestColumn);
    for (int column = 0; column < kColumns; ++column)
        grid_->setColumnWidth(column, kColumnWidths[static_cast<std::size_t>(column)]);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setWordWrap(false);
    // The captions are as wide as the first column: a narrower face where the system has one,
    // and a cut rather than an ellipsis at the very end.
    grid_->setTextElideMode(Qt::ElideNone);
    QFont cell_font = small;
    cell_font.setStretch(QFont::SemiCondensed);
    grid_->setFont(cell_font);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette cells = system;
    cells.setColor(QPalette::Base, Qt::black);
    cells.setColor(QPalette::Text, Qt::white);
    grid_->setPalette(cells);
    grid_->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #808080; }"));
    // Every cell gets an item here so that Refresh can call setText on grid_->item without a null
    // check.
    for (int row = 0; row < kStatRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid_->setItem(row, column, cell);
        }
    }
    // Columns are sized by dragging the lines between them, as there is no header row.
    grid_->viewport()->setMouseTracking(true);
    grid_->viewport()->installEventFilter(this);
    // Fills the label and cells at once, so the window holds figures even before ShowOrRaise.
    Refresh();
}

void StatWindow::Refresh() {
    // Reads the figures afresh on each call; StatCellText gives the text for a column and row,
    // which text_ converts.
    const PilotFigures& figures = stats_.Figures();
    label_pilot_->setText(text_.ToQString(figures.pilot));
    for (int row = 0; row < kStatRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            grid_->item(row, column)->setText(text_.ToQString(StatCellText(figures, column, row)));
}

void StatWindow::ShowOrRaise() {
    Refresh();
    // placed_ makes the centring happen once; later calls leave the window wherever it was moved.
    if (!placed_) {
        placed_ = true;
        // Centres the window on the available area of its screen by matching the two rectangles'
        // centres.
        if (const QScreen* desktop = screen())
            move(desktop->availableGeometry().center() - rect().center());
    }
    // show, raise and activateWindow together bring an already open window forward and ask for
    // focus.
    show();
    raise();
    activateWindow();
}

int StatWindow::ColumnEdgeAt(int x) const {
    // Checks each column's right line in viewport coordinates, first column first; e.g.
    // unscrolled, column 0 ends at 92 and column 1 at 161, so x from 90 to 94 picks column 0 and x
    // = 163 picks column 1.
    for (int column = 0; column < kColumns; ++column) {
        const int right = grid_->columnViewportPosition(column) + grid_->columnWidth(column);
        if (std::abs(x - right) <= kLineGrabDistance) return column;
    }
    // -1 means no line is near enough to drag.
    return -1;
}

bool StatWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only the viewport is handled here; events of any other watched object go to the base filter.
    if (watched != grid_->viewport()) return QWidget::eventFilter(watched, event);
    // Only the three mouse events below are QMouseEvents; the viewport sees every other kind too.
    const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
    if (!mouse) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() != Qt::LeftButton) break;
            // A left press near a line starts a drag and is swallowed; anywhere else
            // sizing_column_ becomes -1 and the press passes on, so the table can still select its
            // row.
            sizing_column_ = ColumnEdgeAt(mouse->position().toPoint().x());
            return sizing_column_ >= 0;
        case QEvent::MouseMove: {
            const int x = mouse->position().toPoint().x();
            if (sizing_column_ >= 0) {
                // The width runs from the column's left edge to the pointer, at least
                // kNarrowestColumn; e.g. column 1 starting at 92 dragged to x = 150 gets 58, and
                // dragged to x = 95 gets 8 rather than 3.
                grid_->setColumnWidth(
                    sizing_column_,
                    std::max(kNarrowestColumn, x - grid_->columnViewportPosition(sizing_column_)));
                return true;
            }
            // The cursor changes only while hovering with no button down, so a selection drag
            // keeps its cursor.
            if (mouse->buttons() == Qt::NoButton) {
                if (ColumnEdgeAt(x) >= 0)
                    grid_->viewport()->setCursor(Qt::SplitHCursor);
                else
                    grid_->viewport()->unsetCursor();
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // Ending a drag swallows the release; otherwise it goes on to the table.
            if (sizing_column_ >= 0) {
                sizing_column_ = -1;
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hangarnet
