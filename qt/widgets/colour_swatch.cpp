#include "qt/widgets/colour_swatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace hangarnet {

TShapeColor::TShapeColor(QWidget* parent) : QWidget(parent) {}

void TShapeColor::SetFill(const QColor& colour) {
    if (colour == fill_) return;
    fill_ = colour;
    update();
}

void TShapeColor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TShapeColor::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT pressed();
}

}  // namespace hangarnet
