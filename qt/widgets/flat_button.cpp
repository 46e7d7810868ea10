/*
 * Paints a button that takes no focus. It shows the glyph centred, or the caption in white when
 * there is no glyph, and both are nudged one pixel right and down while pressed. Under the pointer
 * a frame is drawn light at top and left and dark at bottom and right. While pressed the two
 * shades swap, so the button looks sunk.
 */
#include "qt/widgets/flat_button.h"

#include <QPainter>

#include "qt/widgets/skin.h"

namespace hangarnet {

FlatButton::FlatButton(QWidget* parent, int tag, const QPixmap& glyph, const QString& caption)
    : QAbstractButton(parent), glyph_(glyph), tag_(tag) {
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    // Makes Qt repaint on pointer enter and leave, so the hover frame appears and goes with the
    // pointer.
    setAttribute(Qt::WA_Hover);
    setFont(SansFont(11));
}

void FlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    const int shift = isDown() ? 1 : 0;
    if (!glyph_.isNull()) {
        const QPoint at((r.width() - glyph_.width()) / 2 + shift,
                        (r.height() - glyph_.height()) / 2 + shift);
        painter.drawPixmap(at, glyph_);
    } else {
        painter.setPen(Qt::white);
        painter.drawText(r.translated(shift, shift), Qt::AlignCenter, text());
    }
    if (underMouse() || isDown()) {
        painter.setPen(isDown() ? QColor(64, 64, 64) : QColor(160, 160, 160));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(isDown() ? QColor(160, 160, 160) : QColor(64, 64, 64));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

}  // namespace hangarnet
