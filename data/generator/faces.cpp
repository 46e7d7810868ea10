/*
 * Draws the parts of a smiley around a centre c, scaled by a radius r, each helper setting its own
 * pen and brush so they can be layered in any order on one painter; animate turns a per-frame
 * drawing callback into an Anim of supersampled frames paired with their delays.
 */
#include "faces.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "kit.h"

namespace art::face {

void disc(QPainter& p, QPointF c, double r, const QColor& tint) {
    // The highlight sits up and left of the centre and the gradient reaches 1.45 r, so the lower
    // right darkens; the outline is never thinner than 0.7.
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.45), r * 1.45);
    g.setColorAt(0, mix(tint, Qt::white, 0.55));
    g.setColorAt(0.45, tint);
    g.setColorAt(1, mix(tint, Qt::black, 0.38));
    p.setPen(QPen(mix(tint, QColor(40, 20, 0), 0.75), std::max(0.7, r * 0.1)));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

void eyes(QPainter& p, QPointF c, double r, double open, QPointF look) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int side : {-1, 1}) {
        const QPointF e = c + QPointF(side * r * 0.34, -r * 0.22) + look;
        // Below 0.25 the eye becomes a short line; the pen is reset afterwards so the next eye is
        // filled without an outline.
        if (open < 0.25) {
            p.setPen(QPen(kInk, r * 0.11, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(e - QPointF(r * 0.13, 0), e + QPointF(r * 0.13, 0));
            p.setPen(Qt::NoPen);
        } else {
            p.drawEllipse(e, r * 0.10, r * 0.17 * open);
        }
    }
}

void happyEyes(QPainter& p, QPointF c, double r) {
    p.setPen(QPen(kInk, r * 0.11, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int side : {-1, 1}) {
        const QPointF e = c + QPointF(side * r * 0.34, -r * 0.2);
        QPainterPath arch;
        arch.moveTo(e + QPointF(-r * 0.16, r * 0.05));
        arch.quadTo(e + QPointF(0, -r * 0.22), e + QPointF(r * 0.16, r * 0.05));
        p.drawPath(arch);
    }
}

void mouth(QPainter& p, QPointF c, double r, double bend, double width) {
    QPainterPath m;
    const QPointF a = c + QPointF(-r * width, r * 0.28), b = c + QPointF(r * width, r * 0.28);
    m.moveTo(a);
    // The control point drops bend * 0.55 r below the corners, and y grows downward, so bend 1
    // sags the middle into a smile.
    m.quadTo(c + QPointF(0, r * 0.28 + bend * r * 0.55), b);
    p.setPen(QPen(kInk, r * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(m);
}

void grin(QPainter& p, QPointF c, double r, double open) {
    QPainterPath m;
    const double top = c.y() + r * 0.12, w = r * 0.56;
    m.moveTo(c.x() - w, top);
    m.lineTo(c.x() + w, top);
    // From the straight top edge two curves run down to a point 0.62 r * open below it and back to
    // the left corner.
    m.quadTo(QPointF(c.x() + w * 0.9, top + r * 0.62 * open),
             QPointF(c.x(), top + r * 0.62 * open));
    m.quadTo(QPointF(c.x() - w * 0.9, top + r * 0.62 * open), QPointF(c.x() - w, top));
    p.setPen(QPen(kInk, r * 0.09));
    p.setBrush(QColor(90, 20, 10));
    p.drawPath(m);
    p.save();
    // Clipping to the mouth keeps the teeth strip and tongue inside it; restore drops the clip
    // again.
    p.setClipPath(m);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(QRectF(c.x() - w, top, 2 * w, r * 0.16));
    p.setBrush(QColor(230, 90, 90));
    p.drawEllipse(QPointF(c.x(), top + r * 0.6 * open), r * 0.3, r * 0.2);
    p.restore();
}

void blush(QPainter& p, QPointF c, double r, int alpha) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 80, 80, alpha));
    for (int side : {-1, 1})
        p.drawEllipse(c + QPointF(side * r * 0.55, r * 0.15), r * 0.2, r * 0.12);
}

void heart(QPainter& p, QPointF c, double s, const QColor& colour) {
    QPainterPath h;
    h.moveTo(c + QPointF(0, s * 0.45));
    h.cubicTo(c + QPointF(-s * 0.9, -s * 0.1), c + QPointF(-s * 0.45, -s * 0.75),
              c + QPointF(0, -s * 0.25));
    h.cubicTo(c + QPointF(s * 0.45, -s * 0.75), c + QPointF(s * 0.9, -s * 0.1),
              c + QPointF(0, s * 0.45));
    p.setPen(QPen(mix(colour, Qt::black, 0.5), s * 0.08));
    p.setBrush(colour);
    p.drawPath(h);
}

Anim animate(QSize size, const std::vector<int>& delays,
             const std::function<void(QPainter&, int)>& draw) {
    Anim a;
    for (size_t i = 0; i < delays.size(); ++i) {
        // One frame per delay entry, drawn at four times the size; draw runs while i still holds
        // this frame's index.
        a.frames.push_back(supersample(size, 4, [&](QPainter& p) { draw(p, int(i)); }));
        a.delays.push_back(delays[i]);
    }
    return a;
}

}  // namespace art::face
