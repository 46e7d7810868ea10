#pragma once
// One of the eight seat grids (tags 1..8): paints each cell as the core describes it, over the
// slot's row strips, with as many rows of 16 pixels as half the slot's limit. Its four columns
// can be resized by dragging their right edges. A left press on a row selects it and reports the
// click.

#include <QWidget>

#include <array>

#include "core/lobby/seat_grid.h"

namespace hangarnet {

class CodePageText;
class LobbyState;
class Skin;

class SeatGridWidget : public QWidget {
    Q_OBJECT
  public:
    SeatGridWidget(QWidget* parent, int tag, const LobbyState& lobby, const Skin& skin,
                   const CodePageText& text);

    int tag() const { return tag_; }
    int Rows() const;
    // Row count and height follow the slot's limit; then the grid repaints.
    void Refresh();
    int ColumnWidth(int column) const { return widths_[static_cast<std::size_t>(column)]; }

  Q_SIGNALS:
    void rowClicked(int tag, int row);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int ColumnLeft(int column) const;
    // The column whose right edge lies under x, or -1.
    int EdgeAt(int x) const;
    void PaintCell(QPainter& painter, int column, int row);

    int tag_;
    const LobbyState& lobby_;
    const Skin& skin_;
    const CodePageText& text_;
    std::array<int, kGridColumns> widths_;
    int selected_ = 0;
    int resizing_ = -1;  // column whose edge is being dragged
};

}  // namespace hangarnet
