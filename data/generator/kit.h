#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

// Painting helpers shared by every picture: the metal, bezels, wells, screws, stencilled
// captions and supersampled small drawings.
namespace art {

namespace tone {
inline const QColor socket(16, 17, 19);    // flat recess behind every image button
inline const QColor wellFill(7, 8, 9);     // the black of grids, chat and edit boxes
inline const QColor metal(54, 58, 63);     // bare panel metal
inline const QColor amber(226, 168, 72);   // stencilled captions and glyphs
inline const QColor cream(214, 206, 182);  // light captions
}  // namespace tone

// Loads the DejaVu faces from their files, so the text does not depend on font settings.
void loadFonts();
QFont font(int pixelSize, bool bold = true, bool condensed = true);
QFont serifFont(int pixelSize, bool bold, bool italic);

QColor mix(const QColor& a, const QColor& b, double t);

// Brushed gunmetal: long horizontal grain, a faint vertical light fall-off.
QImage brushedMetal(QSize size, const QColor& base, std::uint32_t seed, double grain = 1.0);

// A raised plate: drop shadow, lighter metal face, bevelled edge, optional corner screws.
enum Screws {
    kNoScrews = 0,
    kTopLeft = 1,
    kTopRight = 2,
    kBottomLeft = 4,
    kBottomRight = 8,
    kTopScrews = 3,
    kAllScrews = 15
};
void raisedPlate(QPainter& p, const QRect& r, std::uint32_t seed, int screws);
// A recess: dark fill with a shadowed top-left and a lit bottom-right lip, one pixel outside r.
void well(QPainter& p, const QRect& r, const QColor& fill = tone::wellFill);
// A slotted screw head.
void screw(QPainter& p, QPointF centre, double radius, double angleDeg);
// Text that looks stencilled onto the metal: a dark cut below, the colour on top.
void stencil(QPainter& p, const QRect& r, const QString& text, int pixelSize, int flags,
             const QColor& colour = tone::amber, double spacing = 1.0);
// A recess with a chrome rim two pixels outside `area`, filled with the flat socket tone that
// every image button's corners share, so a button blends into it wherever it sits.
void buttonSocket(QPainter& p, const QRect& area);

// Draws with the painter scaled by `factor` and smoothly reduces to `size`: clean small pictures.
QImage supersample(QSize size, int factor, const std::function<void(QPainter&)>& draw,
                   const QColor& background = Qt::transparent);

}  // namespace art
