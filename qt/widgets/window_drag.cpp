/*
 * Press first asks the window system to move the window itself; only when it declines are the grab
 * point and window position kept, and Move then shifts the window by the pointer's travel until
 * Release.
 */
#include "qt/widgets/window_drag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace hangarnet {

bool WindowDrag::Press(QWidget* part, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return false;
    QWidget* window = part->window();
    if (window->windowHandle() && window->windowHandle()->startSystemMove()) return true;
    window_ = window;
    grab_ = event->globalPosition().toPoint();
    start_ = window->pos();
    return true;
}

void WindowDrag::Move(QMouseEvent* event) {
    if (window_) window_->move(start_ + event->globalPosition().toPoint() - grab_);
}

void WindowDrag::Release() {
    window_ = nullptr;
}

}  // namespace hangarnet
