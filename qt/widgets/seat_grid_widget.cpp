/*
 * Draws one seat grid from lobby state held by reference. The row count and height come from the
 * slot's limit, and each cell's strip, text and icon come from DescribeCell. Column widths start
 * from kGridColumnWidths and change while a right edge is dragged: a press near an edge starts the
 * drag, moves apply it and a release ends it. A press elsewhere selects a row and emits
 * rowClicked, and focus shows as a dotted frame round the selected row.
 */
#include "qt/widgets/seat_grid_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "core/lobby/lobby_state.h"
#include "platform/qt/code_page_text.h"
#include "qt/widgets/skin.h"

namespace hangarnet {

namespace {
constexpr int kEdgeGrip = 2;  // pixels either side of a column edge that grab it
constexpr int kTextMargin = 2;
}  // namespace

SeatGridWidget::SeatGridWidget(QWidget* parent, int tag, const LobbyState& lobby, const Skin& skin,
                               const CodePageText& text)
    : QWidget(parent), tag_(tag), lobby_(lobby), skin_(skin), text_(text) {
    // Each grid keeps its own copy of the widths, so dragging a column here leaves the other grids
    // as they were.
    std::copy(std::begin(kGridColumnWidths), std::end(kGridColumnWidths), widths_.begin());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(false);
    // paintEvent fills its whole dirty area black, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int SeatGridWidget::Rows() const {
    return GridRows(lobby_.slot_state().LimitOf(SlotOfGrid(tag_)));
}

void SeatGridWidget::Refresh() {
    const int height = GridHeight(lobby_.slot_state().LimitOf(SlotOfGrid(tag_)));
    // The height is set only when it differs, so an unchanged limit costs just a repaint.
    if (height != this->height()) setFixedHeight(height);
    update();
}

int SeatGridWidget::ColumnLeft(int column) const {
    int left = 0;
    // Sums the widths of the columns left of this one. ColumnLeft(kGridColumns) is the grid's full
    // width.
    for (int c = 0; c < column; ++c)
        left += widths_[static_cast<std::size_t>(c)];
    return left;
}

int SeatGridWidget::EdgeAt(int x) const {
    for (int c = 0; c < kGridColumns; ++c) {
        const int edge = ColumnLeft(c + 1);
        // For example, with a first column 16 pixels wide, x from 14 to 18 grabs edge 0. Where
        // grips overlap, the lower column wins.
        if (x >= edge - kEdgeGrip && x <= edge + kEdgeGrip) return c;
    }
    return -1;
}

void SeatGridWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    const int rows = Rows();
    // Only rows that cross the dirty rectangle are painted. For example, a top of 20 and a bottom
    // of 40 give rows 1 and 2.
    const int first = std::max(0, event->rect().top() / kGridRowHeight);
    const int last = std::min(rows - 1, event->rect().bottom() / kGridRowHeight);
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < kGridColumns; ++column)
            PaintCell(painter, column, row);
    // selected_ can lie past the last row once the limit shrinks; no frame is drawn then.
    if (hasFocus() && selected_ < rows) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(
            QRect(0, selected_ * kGridRowHeight, width(), kGridRowHeight).adjusted(0, 0, -1, -1));
    }
}

void SeatGridWidget::PaintCell(QPainter& painter, int column, int row) {
    const CellView cell = DescribeCell(lobby_.seats(), lobby_.slot_state(), tag_, column, row);
    const QRect rect(ColumnLeft(column), row * kGridRowHeight,
                     widths_[static_cast<std::size_t>(column)], kGridRowHeight);
    // The strip is tiled over the whole widget from its top-left corner, so strips line up across
    // cells.
    if (cell.strip != RowStrip::None) {
        PaintTiled(painter, skin_.slot_rows[static_cast<std::size_t>(cell.strip)], width(),
                   height(), PixelRect{rect.x(), rect.y(), rect.width(), rect.height()});
    }
    painter.save();
    // Clipping keeps long text or a wide icon inside its own column.
    painter.setClipRect(rect);
    if (!cell.text.empty()) {
        QFont font = cell.plain_font ? SerifFont(13, false, false) : SerifFont(13, true, true);
        // The row numbers' 16-pixel column holds "32." in the original face; the stand-in
        // faces are wider, so they are narrowed to fit.
        if (column == 0) font.setStretch(QFont::Condensed);
        painter.setFont(font);
        painter.setPen(ToQColor(cell.text_colour));
        painter.drawText(rect.adjusted(kTextMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         text_.ToQString(cell.text));
    }
    // Icon numbers outside the rank array are skipped.
    if (cell.icon >= 0 && cell.icon < kRankIconCount) {
        const QPixmap& icon = skin_.ranks[static_cast<std::size_t>(cell.icon)];
        painter.drawPixmap(rect.x() + (rect.width() - icon.width()) / 2,
                           rect.y() + (rect.height() - icon.height()) / 2, icon);
    }
    painter.restore();
}

void SeatGridWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // An edge grab takes priority over row selection.
    resizing_ = EdgeAt(at.x());
    if (resizing_ >= 0) return;
    const int row = at.y() / kGridRowHeight;
    // Presses below the last row select nothing and emit nothing.
    if (row < 0 || row >= Rows()) return;
    selected_ = row;
    update();
    Q_EMIT rowClicked(tag_, row);
}

void SeatGridWidget::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (resizing_ >= 0) {
        // The new width is the pointer's distance from the column's left edge, at least 1. For
        // example, a left edge at 16 and the pointer at 60 give 44.
        widths_[static_cast<std::size_t>(resizing_)] = std::max(1, x - ColumnLeft(resizing_));
        update();
        return;
    }
    // Mouse tracking delivers these moves with no button held, so the cursor can mark the edges
    // that can be grabbed.
    setCursor(EdgeAt(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void SeatGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Any release, by any button, ends a drag.
    resizing_ = -1;
    event->accept();
}

}  // namespace hangarnet
