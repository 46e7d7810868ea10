#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <functional>
#include <vector>

#include "encoders.h"

// Building blocks of the smiley faces, in picture pixels (the painter is supersampled).
namespace art::face {

inline const QColor kYellow(250, 200, 40);
inline const QColor kGreen(150, 200, 60);
inline const QColor kRed(236, 84, 40);
inline const QColor kInk(52, 30, 6);

void disc(QPainter& p, QPointF c, double r, const QColor& tint = kYellow);
// Eye dots; `open` 1 is wide open, 0 a closed line; `look` shifts the pupils.
void eyes(QPainter& p, QPointF c, double r, double open = 1.0, QPointF look = {});
// Happy closed eyes: two little arches.
void happyEyes(QPainter& p, QPointF c, double r);
// Curved mouth: positive bend smiles, negative frowns.
void mouth(QPainter& p, QPointF c, double r, double bend, double width = 0.5);
// Open laughing mouth with a row of teeth; `open` scales its depth.
void grin(QPainter& p, QPointF c, double r, double open);
void blush(QPainter& p, QPointF c, double r, int alpha);
void heart(QPainter& p, QPointF c, double size, const QColor& colour);

// Frames drawn supersampled, one call of `draw` per frame index.
Anim animate(QSize size, const std::vector<int>& delays,
             const std::function<void(QPainter&, int)>& draw);

}  // namespace art::face
