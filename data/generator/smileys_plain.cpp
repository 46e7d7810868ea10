/*
 * Draws seven single-face animations for any small canvas, and builds the quick-button strip from
 * their first frames. Each face passes `animate` a list of frame delays and a lambda that repaints
 * one frame from its index `f`. Each per-frame table has one entry per delay. Most sizes scale
 * with the radius `r`, so one routine serves both 15 x 15 and 16 x 15. The bounce, wag and shake
 * offsets are plain pixels and do not scale.
 */
#include "smileys_plain.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "faces.h"
#include "kit.h"
#include "smileys.h"

namespace art::plain {
namespace {

using namespace face;

QPointF mid(QSize s) {
    return QPointF(s.width() / 2.0, s.height() / 2.0);
}
double radius(QSize s) {
    // The 0.6 inset keeps the disc just inside the canvas. For 16 x 15 the shorter side is 15, so
    // r = 7.5 - 0.6 = 6.9.
    return std::min(s.width(), s.height()) / 2.0 - 0.6;
}

}  // namespace

Anim smile(QSize s) {
    return animate(s, {300, 12}, [s](QPainter& p, int f) {
        disc(p, mid(s), radius(s));
        // Frame 1 of the two passes 0.0 rather than 1.0 as the fourth argument to `eyes`, and
        // everything else stays the same.
        eyes(p, mid(s), radius(s), f == 1 ? 0.0 : 1.0);
        mouth(p, mid(s), radius(s), 0.7);
    });
}

Anim wink(QSize s) {
    return animate(s, {120, 70}, [s](QPainter& p, int f) {
        const QPointF c = mid(s);
        const double r = radius(s);
        disc(p, c, r);
        // Frame 0 is the ordinary face. Frame 1 replaces the pair of eyes with a tall dot on the
        // left and a sloping stroke on the right, and nudges the mouth 0.3 px to the right.
        if (f == 0) {
            eyes(p, c, r);
            mouth(p, c, r, 0.6);
            return;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(c + QPointF(-r * 0.34, -r * 0.22), r * 0.10, r * 0.17);
        p.setPen(QPen(kInk, r * 0.11, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(r * 0.2, -r * 0.2), c + QPointF(r * 0.48, -r * 0.26));
        mouth(p, c + QPointF(0.3, 0), r, 0.8, 0.55);
    });
}

Anim biggrin(QSize s) {
    return animate(s, {140, 9, 9, 9, 9}, [s](QPainter& p, int f) {
        // These are vertical offsets in pixels, one per frame. Odd frames also pass 1.0 to `grin`
        // and even frames pass 0.85, so the grin pulses with the bounce.
        const double bounce[] = {0, -0.5, 0.3, -0.5, 0.3};
        const QPointF c = mid(s) + QPointF(0, bounce[f]);
        const double r = radius(s);
        disc(p, c, r);
        happyEyes(p, c, r);
        grin(p, c, r, f % 2 ? 1.0 : 0.85);
    });
}

Anim tongue(QSize s) {
    return animate(s, {60, 12, 12, 12}, [s](QPainter& p, int f) {
        const QPointF c = mid(s);
        const double r = radius(s);
        disc(p, c, r);
        eyes(p, c, r, 1.0);
        // The tongue moves sideways by these pixel offsets. It is drawn before the mouth, so the
        // mouth stroke lies over its top edge.
        const double wag[] = {0, -0.6, 0, 0.6};
        p.setPen(QPen(QColor(120, 20, 30), r * 0.07));
        p.setBrush(QColor(236, 86, 106));
        p.drawRoundedRect(QRectF(c.x() - r * 0.2 + wag[f], c.y() + r * 0.22, r * 0.4, r * 0.55),
                          r * 0.2, r * 0.2);
        mouth(p, c, r, 0.15, 0.45);
    });
}

Anim rolleyes(QSize s) {
    // Eight frames: the first is held for 120 and the other seven get 11 each.
    std::vector<int> delays(8, 11);
    delays[0] = 120;
    return animate(s, delays, [s](QPainter& p, int f) {
        const QPointF c = mid(s);
        const double r = radius(s);
        disc(p, c, r);
        // The angle steps by 45 degrees per frame, so the eight frames make one full turn. At f =
        // 0, a = π/2 puts the pupil 0.15r above the eye centre, because y is negated. At f = 2, a
        // = π puts it 0.11r to the left.
        const double a = M_PI / 2 + f * M_PI / 4;  // starts looking down, rolls round
        for (int side : {-1, 1}) {
            const QPointF e = c + QPointF(side * r * 0.32, -r * 0.2);
            p.setPen(QPen(kInk, r * 0.06));
            p.setBrush(QColor(250, 250, 250));
            p.drawEllipse(e, r * 0.24, r * 0.3);
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(e + QPointF(std::cos(a) * r * 0.11, -std::sin(a) * r * 0.15), r * 0.11,
                          r * 0.11);
        }
        p.setPen(QPen(kInk, r * 0.11, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-r * 0.3, r * 0.45), c + QPointF(r * 0.3, r * 0.4));
    });
}

Anim frown(QSize s) {
    return animate(s, {160, 14, 14, 14}, [s](QPainter& p, int f) {
        const QPointF c = mid(s);
        const double r = radius(s);
        disc(p, c, r);
        eyes(p, c, r, 0.9, QPointF(0, 0.3));
        mouth(p, c + QPointF(0, r * 0.12), r, -0.6);
        if (f > 0) {
            // Frame 0 has no tear. In frames 1 to 3 the drop falls from 0.27r to 0.71r below the
            // centre.
            const QPointF t = c + QPointF(r * 0.36, r * (0.05 + 0.22 * f));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(120, 190, 255));
            p.drawEllipse(t, r * 0.11, r * 0.16);
        }
    });
}

Anim mad(QSize s) {
    return animate(s, {8, 8, 8, 8}, [s](QPainter& p, int f) {
        // These are horizontal pixel offsets. Odd frames fill the disc with plain `kRed`; even
        // frames use `mix` of `kRed` and a hotter red at weight 0.4.
        const double shake[] = {-0.45, 0.45, -0.3, 0.3};
        const QPointF c = mid(s) + QPointF(shake[f], 0);
        const double r = radius(s);
        disc(p, c, r, f % 2 ? kRed : mix(kRed, QColor(255, 40, 20), 0.4));
        p.setPen(QPen(kInk, r * 0.13, Qt::SolidLine, Qt::RoundCap));
        // Each brow runs from high on the outside down to the inside.
        for (int side : {-1, 1})
            p.drawLine(c + QPointF(side * r * 0.58, -r * 0.5),
                       c + QPointF(side * r * 0.12, -r * 0.28));
        eyes(p, c + QPointF(0, r * 0.05), r, 0.8);
        mouth(p, c + QPointF(0, r * 0.15), r, -0.45, 0.42);
    });
}

}  // namespace art::plain

namespace art {

QImage makeQuickGlyphs() {
    // tags 1..7: smile, wink, big grin, tongue, rolling eyes, frown, mad
    const QSize s(16, 15);
    const Anim glyphs[] = {plain::smile(s),    plain::wink(s),  plain::biggrin(s), plain::tongue(s),
                           plain::rolleyes(s), plain::frown(s), plain::mad(s)};
    // 7 glyphs x 16 px gives a width of 112. Only `frames.front()` of each animation is used, so
    // every `Anim` needs at least one frame.
    QImage out(16 * 7, 15, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    for (int i = 0; i < 7; ++i)
        p.drawImage(16 * i, 0, glyphs[i].frames.front());
    return out;
}

}  // namespace art
