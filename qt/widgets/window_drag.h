#pragma once
// Moving a borderless window by dragging one of its parts with the left mouse button. The window
// system's own move is used where it offers one; elsewhere (the offscreen platform of the tests)
// the window follows the pointer.

#include <QPoint>

class QMouseEvent;
class QWidget;

namespace hangarnet {

class WindowDrag {
  public:
    // A press on `part`: a left press starts moving part's window. True when it did.
    bool Press(QWidget* part, QMouseEvent* event);
    void Move(QMouseEvent* event);
    void Release();

  private:
    QWidget* window_ = nullptr;  // set while the window follows the pointer
    QPoint grab_;                // global position of the press
    QPoint start_;               // window position at the press
};

}  // namespace hangarnet
