/*
 * Holds one fill colour and repaints only when SetFill changes it. It paints that colour under a
 * one-pixel grey frame and turns any mouse press into the pressed signal.
 */
#include "qt/widgets/colour_swatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace hangarnet {

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent) {}

void ColourSwatch::SetFill(const QColor& colour) {
    if (colour == fill_) return;
    fill_ = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    painter.setPen(QColor(128, 128, 128));
    // The rectangle is shrunk by one pixel so the right and bottom lines of the frame fall inside
    // the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColourSwatch::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT pressed();
}

}  // namespace hangarnet
