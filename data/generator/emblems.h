#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

// Emblems drawn at any size: the aircraft seen from above, the two army marks, the logo dial.
namespace art {

#include <QPolygonF>

// An aircraft seen from above in unit size (wing span 2, nose up): the right halves of the wing
// and the tail, mirrored about the fuselage, and the fuselage, propeller and canopy.
struct AircraftShape {
    QRectF body;
    QPolygonF wingHalf;
    QPolygonF tailHalf;
    QRectF prop;
    double propRadius;
    QRectF canopy;
    double edgeWidth;  // in pixels
};
void drawAircraft(QPainter& p, QPointF centre, double span, const AircraftShape& shape,
                  const QColor& fill, const QColor& edge);

void aircraftTopView(QPainter& p, QPointF centre, double span, const QColor& fill,
                     const QColor& edge);
// Straight cross of the blue army: dark arms inside a white border.
void crossEmblem(QPainter& p, QPointF centre, double size);
// Five-pointed red star with a white rim.
void starEmblem(QPainter& p, QPointF centre, double radius);
// Round instrument with ticks and the aircraft on its face: the program's mark.
void logoDial(QPainter& p, QPointF centre, double radius, bool withName);

QImage logoPicture();          // greeting banner shown in the chat
QImage iconPicture(int size);  // desktop icon, transparent outside the dial

}  // namespace art
