#include "app_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>

#include "emblems.h"
#include "kit.h"

namespace art {
namespace {

const QColor kPlaneFill(226, 220, 200);
const QColor kPlaneEdge(24, 22, 20);

// The dial without anything on its face: shadow, metal bezel, dark glass. `faceRatio` is the
// glass's share of the radius; small icons give the bezel a larger share so it stays visible.
void bezelAndGlass(QPainter& p, QPointF c, double r, double faceRatio) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawEllipse(c + QPointF(r * 0.03, r * 0.04), r, r);
    QLinearGradient bezel(c - QPointF(r, r), c + QPointF(r, r));
    bezel.setColorAt(0, QColor(226, 230, 234));
    bezel.setColorAt(0.45, QColor(134, 139, 146));
    bezel.setColorAt(1, QColor(46, 48, 52));
    p.setBrush(bezel);
    p.drawEllipse(c, r, r);
    const double face = r * faceRatio;
    QRadialGradient glass(c - QPointF(0, face * 0.3), face * 1.2);
    glass.setColorAt(0, QColor(34, 37, 40));
    glass.setColorAt(1, QColor(6, 7, 8));
    p.setBrush(glass);
    p.drawEllipse(c, face, face);
}

void ticks(QPainter& p, QPointF c, double from, double to, double width,
           const std::vector<int>& hours) {
    p.setPen(QPen(tone::cream, width, Qt::SolidLine, Qt::FlatCap));
    for (int hour : hours) {
        const double ang = hour * M_PI / 6;
        const QPointF d(std::sin(ang), -std::cos(ang));
        p.drawLine(c + d * from, c + d * to);
    }
}

void shine(QPainter& p, QPointF c, double face) {
    QLinearGradient g(c - QPointF(0, face), c);
    g.setColorAt(0, QColor(255, 255, 255, 40));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(c.x() - face * 0.8, c.y() - face * 0.95, face * 1.6, face * 0.9));
}

// The aircraft of the logo with a wider fuselage, deeper wing and larger tail, so that it keeps
// its body at 48 and 64 pixels. Unit shape: span 2, nose up.
void boldAircraft(QPainter& p, QPointF centre, double span) {
    static const AircraftShape shape{
        QRectF(-0.16, -0.86, 0.32, 1.70),
        {{0.0, -0.28},
         {0.55, -0.22},
         {0.95, -0.13},
         {1.0, 0.0},
         {0.94, 0.1},
         {0.5, 0.15},
         {0.0, 0.2}},
        {{0.0, 0.5}, {0.25, 0.55}, {0.46, 0.63}, {0.46, 0.76}, {0.2, 0.8}, {0.0, 0.8}},
        QRectF(-0.34, -0.95, 0.68, 0.08),
        0.03,
        QRectF(-0.06, -0.44, 0.12, 0.22),
        2.0};
    drawAircraft(p, centre, span, shape, kPlaneFill, kPlaneEdge);
}

// 48 and 64 pixels: seven strong ticks, the amber range along the top of the rim, a bolder and
// larger aircraft, no name.
QImage mediumIcon(int size) {
    return supersample(QSize(size, size), 4, [size](QPainter& p) {
        const QPointF c(size / 2.0, size / 2.0);
        const double r = size * 0.47, face = r * 0.84;
        bezelAndGlass(p, c, r, 0.84);
        ticks(p, c, face * 0.80, face * 0.97, face * 0.07, {2, 4, 5, 6, 7, 8, 10});
        p.setPen(QPen(tone::amber, face * 0.08, Qt::SolidLine, Qt::FlatCap));
        const double arcR = face * 0.885;
        p.drawArc(QRectF(c.x() - arcR, c.y() - arcR, 2 * arcR, 2 * arcR), 50 * 16, 80 * 16);
        boldAircraft(p, c + QPointF(0, face * 0.06), face * 1.5);
        shine(p, c, face);
    });
}

// An aircraft seen from above as whole-pixel blocks: fuselage, wing, tail, propeller, canopy.
struct Block {
    int x, y, w, h;
    bool dark = false;  // canopy
};

// 32 pixels: centre between pixels 15 and 16, span 22, nose at row 5, tail at row 26.
const std::vector<Block> kPlane32 = {
    {12, 5, 8, 1},         // propeller
    {15, 6, 2, 21},        // fuselage
    {14, 9, 4, 10},        // its thicker middle
    {7, 12, 18, 1},        // wing: leading edge
    {5, 13, 22, 2},        // wing
    {8, 15, 16, 1},        // wing: trailing edge
    {12, 23, 8, 1},        // tailplane
    {11, 24, 10, 1},       //
    {15, 10, 2, 2, true},  // canopy
};

// 16 pixels: centre between pixels 7 and 8, span 12, nose at row 2, tail at row 13.
const std::vector<Block> kPlane16 = {
    {6, 2, 4, 1},   // propeller
    {7, 3, 2, 11},  // fuselage
    {3, 6, 10, 2},  // wing
    {2, 7, 12, 1},  // wing tips
    {5, 12, 6, 1},  // tailplane
};

void blocks(QPainter& p, const std::vector<Block>& plane) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    for (const Block& b : plane)
        p.fillRect(QRect(b.x, b.y, b.w, b.h), b.dark ? kPlaneEdge : kPlaneFill);
}

// 32 pixels: bezel, eight ticks between the aircraft's ends, the aircraft on the pixel grid.
QImage icon32() {
    QImage img = supersample(QSize(32, 32), 8, [](QPainter& p) {
        const QPointF c(16, 16);
        const double r = 15.2, face = r * 0.80;
        bezelAndGlass(p, c, r, 0.80);
        ticks(p, c, face * 0.84, face * 1.0, 1.4, {1, 2, 4, 5, 7, 8, 10, 11});
        shine(p, c, face);
    });
    QPainter p(&img);
    blocks(p, kPlane32);
    return img;
}

// 16 pixels: a one-pixel metal rim, the dark face and the aircraft; nothing else fits.
QImage icon16() {
    QImage img = supersample(QSize(16, 16), 8,
                             [](QPainter& p) { bezelAndGlass(p, QPointF(8, 8), 7.7, 0.80); });
    QPainter p(&img);
    blocks(p, kPlane16);
    return img;
}

}  // namespace

std::vector<SizedIcon> appIcons() {
    std::vector<SizedIcon> icons;
    for (int size : kIconSizes) {
        // The pixel-grid drawings exist for exactly 16 and 32 pixels.
        const QImage image = size == 16   ? icon16()
                             : size == 32 ? icon32()
                             : size < 96  ? mediumIcon(size)
                                          : iconPicture(size);
        icons.push_back({size, image});
    }
    return icons;
}

}  // namespace art
