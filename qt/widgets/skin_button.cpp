/*
 * Splits the strip into five equal frames, sizes the button to one frame and paints the frame that
 * Frame picks from the enabled, down, checked and hover states. event asks for a repaint on hover
 * enter, hover leave and enabled change, so the face follows those states.
 */
#include "qt/widgets/skin_button.h"

#include <QEvent>
#include <QPainter>

namespace hangarnet {

namespace {
constexpr int kFrames = 5;
}

SkinButton::SkinButton(QWidget* parent, const QPixmap& strip, int tag)
    : QAbstractButton(parent), strip_(strip), tag_(tag) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // A null strip leaves the size unset and paints nothing.
    if (!strip_.isNull()) setFixedSize(strip_.width() / kFrames, strip_.height());
}

int SkinButton::Frame() const {
    // Disabled is tested first, so a disabled button never shows hover or pressed.
    if (!isEnabled()) return isChecked() ? 3 : 2;
    // Pressed beats hover: a held button under the pointer shows frame 1.
    if (isDown() || isChecked()) return 1;
    if (underMouse()) return 4;
    return 0;
}

void SkinButton::paintEvent(QPaintEvent*) {
    if (strip_.isNull()) return;
    const int width = strip_.width() / kFrames;
    QPainter painter(this);
    painter.drawPixmap(rect(), strip_, QRect(Frame() * width, 0, width, strip_.height()));
}

bool SkinButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::EnabledChange:
            update();
            break;
        default:
            break;
    }
    return QAbstractButton::event(event);
}

}  // namespace hangarnet
