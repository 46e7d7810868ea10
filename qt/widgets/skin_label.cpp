#include "qt/widgets/skin_label.h"

#include <QMouseEvent>

namespace hangarnet {

TVsLabel::TVsLabel(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setTextFormat(Qt::PlainText);
}

void TVsLabel::mousePressEvent(QMouseEvent* event) {
    drag_.Press(this, event);
    event->accept();
}

void TVsLabel::mouseMoveEvent(QMouseEvent* event) {
    drag_.Move(event);
}

void TVsLabel::mouseReleaseEvent(QMouseEvent* event) {
    drag_.Release();
    event->accept();
}

}  // namespace hangarnet
