#pragma once
// TVsLabel: text drawn straight onto the skin, with no box of its own. Like the background, a
// left press on it starts moving the window.

#include <QLabel>

#include "qt/widgets/window_drag.h"

namespace hangarnet {

class TVsLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TVsLabel(QWidget* parent);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    WindowDrag drag_;
};

}  // namespace hangarnet
