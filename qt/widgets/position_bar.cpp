/*
 * Keeps a value clamped to 0..100 and tiles the piece over the left PaintedWidth pixels. It
 * ignores the mouse, so presses pass to what lies beneath.
 */
#include "qt/widgets/position_bar.h"

#include <QPainter>

#include <algorithm>

namespace hangarnet {

PositionBar::PositionBar(QWidget* parent, const QPixmap& piece) : QWidget(parent), piece_(piece) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PositionBar::SetValue(int value) {
    // For example, 130 becomes 100, and on a 200-pixel bar a value of 37 paints 74 pixels.
    value = std::clamp(value, 0, 100);
    if (value == value_) return;
    value_ = value;
    update();
}

void PositionBar::paintEvent(QPaintEvent*) {
    if (piece_.isNull()) return;
    QPainter painter(this);
    painter.drawTiledPixmap(QRect(0, 0, PaintedWidth(), height()), piece_);
}

}  // namespace hangarnet
