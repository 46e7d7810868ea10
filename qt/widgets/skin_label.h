#pragma once
// SkinLabel: text drawn straight onto the skin, with no box of its own. Like the background, a
// left press on it starts moving the window.

#include <QLabel>

#include "qt/widgets/window_drag.h"

namespace hangarnet {

class SkinLabel : public QLabel {
    Q_OBJECT
  public:
    explicit SkinLabel(QWidget* parent);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    WindowDrag drag_;
};

}  // namespace hangarnet
