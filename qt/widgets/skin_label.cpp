/*
 * A transparent plain-text label that hands press, move and release events to a WindowDrag.
 * Presses and releases are accepted so they go no further.
 */
#include "qt/widgets/skin_label.h"

#include <QMouseEvent>

namespace hangarnet {

SkinLabel::SkinLabel(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setTextFormat(Qt::PlainText);
}

void SkinLabel::mousePressEvent(QMouseEvent* event) {
    drag_.Press(this, event);
    event->accept();
}

void SkinLabel::mouseMoveEvent(QMouseEvent* event) {
    drag_.Move(event);
}

void SkinLabel::mouseReleaseEvent(QMouseEvent* event) {
    drag_.Release();
    event->accept();
}

}  // namespace hangarnet
