/*
 * Draws the vector emblems of the artwork with QPainter: a top-view aircraft built from an
 * AircraftShape, a cross, a two-layer star, the round logo dial, the 280x60 logo picture and a
 * square icon picture. drawAircraft joins the body ellipse, the mirrored half-outlines of wing and
 * tail and the propeller bar into one path, then draws it in unit coordinates scaled by half the
 * span. logoDial puts aircraftTopView on its face, and both logoPicture and iconPicture draw
 * logoDial. The functions that take a painter save its state and restore it before returning.
 */
#include "emblems.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>

#include "kit.h"

namespace art {
namespace {

// Closes a right-half outline into a symmetric shape. It lists the given points in order, then the
// same points mirrored across x = 0 in reverse order, so the outline runs down one side and back
// up the other.
QPainterPath mirrored(const QPolygonF& rightHalf) {
    QPolygonF poly = rightHalf;
    for (int i = rightHalf.size() - 1; i >= 0; --i)
        poly << QPointF(-rightHalf[i].x(), rightHalf[i].y());
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

}  // namespace

// The pen width is edgeWidth / span in unit space. After scaling by span / 2, the stroke is
// edgeWidth / 2 pixels whatever the span; an edgeWidth of 3 gives 1.5-pixel edges.
void drawAircraft(QPainter& p, QPointF centre, double span, const AircraftShape& shape,
                  const QColor& fill, const QColor& edge) {
    QPainterPath body;
    body.addEllipse(shape.body);
    QPainterPath prop;
    prop.addRoundedRect(shape.prop, shape.propRadius, shape.propRadius);
    // All parts are united into one outline, so the pen traces only the outer edge and not the
    // seams between parts.
    const QPainterPath plane = body.united(mirrored(shape.wingHalf))
                                   .united(mirrored(shape.tailHalf))
                                   .united(prop)
                                   .simplified();
    p.save();
    p.translate(centre);
    p.scale(span / 2, span / 2);
    p.setPen(QPen(edge, shape.edgeWidth / span));
    p.setBrush(fill);
    p.drawPath(plane);
    // canopy
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    p.drawEllipse(shape.canopy);
    p.restore();
}

// Uses a slimmer shape than the icons' bold aircraft: span 2 from x -1 to 1, with the tail ending
// at y 0.81.
void aircraftTopView(QPainter& p, QPointF centre, double span, const QColor& fill,
                     const QColor& edge) {
    // nose up at y = -0.9
    static const AircraftShape shape{
        QRectF(-0.11, -0.88, 0.22, 1.72),
        {{0.0, -0.24},
         {0.55, -0.19},
         {0.95, -0.11},
         {1.0, 0.0},
         {0.94, 0.09},
         {0.5, 0.12},
         {0.0, 0.17}},
        {{0.0, 0.56}, {0.2, 0.6}, {0.4, 0.67}, {0.4, 0.77}, {0.18, 0.81}, {0.0, 0.81}},
        QRectF(-0.3, -0.945, 0.6, 0.05),
        0.02,
        QRectF(-0.045, -0.42, 0.09, 0.22),
        3.0};
    drawAircraft(p, centre, span, shape, fill, edge);
}

// Draws a white plus, then a black plus that is 1 pixel shorter at each end and 2 pixels narrower,
// which leaves a 1-pixel white border. Arms are 7 pixels wide from size 15 up and 5 pixels below
// that.
void crossEmblem(QPainter& p, QPointF centre, double size) {
    // Crisp at small sizes: with an odd size and a centre on a pixel centre, every edge lies
    // on a pixel boundary.
    const double white = size >= 15 ? 7 : 5, black = white - 2, half = size / 2;
    auto plus = [&p, centre](double halfLength, double arm) {
        p.drawRect(QRectF(centre.x() - halfLength, centre.y() - arm / 2, 2 * halfLength, arm));
        p.drawRect(QRectF(centre.x() - arm / 2, centre.y() - halfLength, arm, 2 * halfLength));
    };
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 236));
    plus(half, white);
    p.setBrush(QColor(16, 16, 20));
    plus(half - 1, black);
    p.restore();
}

void starEmblem(QPainter& p, QPointF centre, double radius) {
    // Ten points starting straight up, alternating between the full radius and 0.40 of it.
    auto star = [&](double r) {
        QPolygonF poly;
        for (int i = 0; i < 10; ++i) {
            const double ang = -M_PI / 2 + i * M_PI / 5;
            const double rr = (i % 2 == 0) ? r : r * 0.40;
            poly << centre + QPointF(std::cos(ang) * rr, std::sin(ang) * rr);
        }
        return poly;
    };
    p.save();
    p.setPen(QPen(QColor(40, 10, 10), radius * 0.08));
    p.setBrush(QColor(240, 236, 228));
    // A cream star with a dark outline, then a red gradient star at 0.74 of the radius on top of
    // it, which leaves a cream border.
    p.drawPolygon(star(radius));
    QRadialGradient g(centre - QPointF(radius * 0.2, radius * 0.3), radius);
    g.setColorAt(0, QColor(255, 70, 60));
    g.setColorAt(1, QColor(170, 12, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPolygon(star(radius * 0.74));
    p.restore();
}

void logoDial(QPainter& p, QPointF c, double r, bool withName) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawEllipse(c + QPointF(r * 0.03, r * 0.04), r, r);
    QLinearGradient bezel(c - QPointF(r, r), c + QPointF(r, r));
    bezel.setColorAt(0, QColor(214, 218, 222));
    bezel.setColorAt(0.45, QColor(118, 123, 130));
    bezel.setColorAt(1, QColor(36, 38, 42));
    p.setBrush(bezel);
    p.drawEllipse(c, r, r);
    const double face = r * 0.86;
    QRadialGradient glass(c - QPointF(0, face * 0.3), face * 1.2);
    glass.setColorAt(0, QColor(30, 33, 36));
    glass.setColorAt(1, QColor(6, 7, 8));
    p.setBrush(glass);
    p.setPen(QPen(QColor(10, 10, 11), r * 0.02));
    p.drawEllipse(c, face, face);
    // ticks every 10 degrees, long ones every 30
    for (int i = 0; i < 36; ++i) {
        // The direction (sin, -cos) runs clockwise from the top. With the name shown, ticks 12 to
        // 24 (120 to 240 degrees, through the bottom) are skipped.
        const double ang = i * M_PI / 18;
        if (withName && i >= 12 && i <= 24) continue;  // room for the name at the bottom
        const bool major = i % 3 == 0;
        // Every third tick, at 30-degree steps, is major: it starts further in at 0.78 of the face
        // and is almost twice as thick.
        const double r0 = face * (major ? 0.78 : 0.86), r1 = face * 0.95;
        const QPointF d(std::sin(ang), -std::cos(ang));
        p.setPen(QPen(tone::cream, face * (major ? 0.045 : 0.025), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c + d * r0, c + d * r1);
    }
    // amber arc at the top: the "green range" of a real gauge, in our colour
    p.setPen(QPen(tone::amber, face * 0.06, Qt::SolidLine, Qt::FlatCap));
    const double arcR = face * 0.70;
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from 3 o'clock, so start
    // 60 with span 60 covers 60 to 120 degrees, centred on the top.
    p.drawArc(QRectF(c.x() - arcR, c.y() - arcR, 2 * arcR, 2 * arcR), 60 * 16, 60 * 16);
    // With the name shown, the aircraft moves up by 0.12 of the face to clear the text.
    aircraftTopView(p, c - QPointF(0, face * (withName ? 0.12 : 0.0)), face * 1.15,
                    QColor(226, 220, 200), QColor(24, 22, 20));
    if (withName) {
        // The name is 0.20 of the face with a minimum of 6. For example, size 256 gives r 120.32,
        // face 103.5 and a font size of 21.
        QFont f = font(std::max(6, int(std::lround(face * 0.20))));
        p.setFont(f);
        p.setPen(tone::amber);
        p.drawText(QRectF(c.x() - face, c.y() + face * 0.33, 2 * face, face * 0.3), Qt::AlignCenter,
                   "HANGARNET");
    }
    // glass reflection
    QLinearGradient shine(c - QPointF(0, face), c);
    shine.setColorAt(0, QColor(255, 255, 255, 46));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QRectF(c.x() - face * 0.8, c.y() - face * 0.95, face * 1.6, face * 0.9));
    p.restore();
}

QImage logoPicture() {
    const QSize size(280, 60);
    QImage img = brushedMetal(size, QColor(50, 54, 59), 77);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(QColor(150, 156, 164));
    // Bevel: light top and left edges, then dark bottom and right edges.
    p.drawLine(0, 0, size.width() - 1, 0);
    p.drawLine(0, 0, 0, size.height() - 1);
    p.setPen(QColor(14, 15, 17));
    p.drawLine(0, size.height() - 1, size.width() - 1, size.height() - 1);
    p.drawLine(size.width() - 1, 0, size.width() - 1, size.height() - 1);
    logoDial(p, QPointF(31, 30), 25, false);
    QFont big = font(27, true, false);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(big);
    // The name is drawn twice: first a translucent black copy one pixel right and down as a
    // shadow, then the amber name on top.
    p.setPen(QColor(0, 0, 0, 200));
    p.drawText(QRect(66, 7, 210, 32), Qt::AlignLeft | Qt::AlignVCenter, "HANGARNET");
    p.setPen(tone::amber);
    p.drawText(QRect(65, 6, 210, 32), Qt::AlignLeft | Qt::AlignVCenter, "HANGARNET");
    stencil(p, QRect(66, 38, 206, 14), "FLIGHT LOBBY  \u2022  FOUR SLOTS", 10,
            Qt::AlignLeft | Qt::AlignVCenter, tone::cream, 0.6);
    screw(p, QPointF(271, 8), 2.6, 30);
    screw(p, QPointF(271, 52), 2.6, 110);
    return img;
}

QImage iconPicture(int size) {
    return supersample(QSize(size, size), 4, [size](QPainter& p) {
        // The dial is centred, with a radius of 0.47 of the side, and shows its name.
        logoDial(p, QPointF(size / 2.0, size / 2.0), size * 0.47, true);
    });
}

}  // namespace art
