// The smiley pictures. Each is drawn at the size of its picker control and animated where
// the face does something; the chat shows the same files.
#include "smileys.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "faces.h"
#include "kit.h"
#include "rng.h"
#include "smileys_plain.h"
#include "smileys_scenes.h"

namespace art {
namespace {

using namespace face;

// --- faces with props, at their picker sizes ---

Anim confused() {
    // Here, as in every face below, f indexes per-frame tables whose length matches the list
    // passed to animate.
    const QSize s(15, 22);
    return animate(s, {40, 40, 40, 40}, [](QPainter& p, int f) {
        const QPointF c(7.5, 14.5);
        const double r = 6.9;
        disc(p, c, r);
        // The eyes glance left, centre, right and back to centre. The question mark follows the
        // glance at 0.6 of its shift and tilts −12°, 0° and 12° with it.
        const double look[] = {-0.8, 0, 0.8, 0};
        eyes(p, c, r, 1.0, QPointF(look[f], -0.2));
        QPainterPath wave;
        wave.moveTo(c + QPointF(-3, 2.6));
        wave.cubicTo(c + QPointF(-1.5, 1.4), c + QPointF(0, 3.6), c + QPointF(1.2, 2.4));
        wave.quadTo(c + QPointF(2.2, 1.6), c + QPointF(3, 2.2));
        p.setPen(QPen(kInk, 0.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        QFont fnt = font(9);
        p.setFont(fnt);
        const double tilt[] = {-12, 0, 12, 0};
        p.save();
        // Translating before rotating turns the question mark about its own centre at (7.5, 4.4),
        // not about the picture's corner.
        p.translate(7.5 + look[f] * 0.6, 4.4);
        p.rotate(tilt[f]);
        // A black copy offset by (0.5, 0.6) sits under the yellow mark as its shadow.
        p.setPen(QColor(0, 0, 0));
        p.drawText(QRectF(-4.5, -4.2, 9, 9), Qt::AlignCenter, "?");
        p.setPen(QColor(255, 230, 120));
        p.drawText(QRectF(-5, -4.8, 9, 9), Qt::AlignCenter, "?");
        p.restore();
    });
}

Anim protest() {
    const QSize s(26, 22);
    return animate(s, {22, 22}, [](QPainter& p, int f) {
        // Frame 1 raises the pole top and the sign by 1.6, lifts the fist by half as much, and
        // opens the mouth to a round O.
        const double lift = f ? -1.6 : 0;
        p.setPen(QPen(QColor(120, 80, 40), 1.1));
        p.drawLine(QPointF(19, 21), QPointF(19, 8 + lift));
        // The sign's top is at 2.2 in frame 0 and 0.6 in frame 1, so it stays inside the 22-pixel
        // height.
        const QRectF sign(11.5, 0.6 + lift + 1.6, 14, 8.4);
        p.setPen(QPen(QColor(40, 30, 20), 0.6));
        p.setBrush(QColor(246, 244, 236));
        p.drawRect(sign);
        QFont fnt = font(7);
        p.setFont(fnt);
        p.setPen(QColor(210, 20, 20));
        p.drawText(sign.adjusted(0, 0.4, 0, 0), Qt::AlignCenter, "NO!");
        const QPointF c(8.5, 14.5);
        disc(p, c, 6.9);
        p.setPen(QPen(kInk, 0.9, Qt::SolidLine, Qt::RoundCap));
        // The brows run from the outer top corner down toward the centre.
        for (int side : {-1, 1})
            p.drawLine(c + QPointF(side * 4.0, -3.4), c + QPointF(side * 0.9, -1.9));
        eyes(p, c, 6.9, 0.8);
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(QColor(90, 20, 10));
        p.drawEllipse(c + QPointF(0, 2.8), 1.8, f ? 1.8 : 1.2);
        // fist on the pole
        p.setPen(QPen(QColor(120, 80, 0), 0.5));
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(19, 14.5 + lift * 0.5), 1.9, 1.7);
    });
}

Anim idea() {
    const QSize s(15, 32);
    return animate(s, {70, 90}, [](QPainter& p, int f) {
        // Two frames: the bulb is off in frame 0 and lit in frame 1.
        const bool on = f == 1;
        const QPointF bulb(7.5, 6.5);
        if (on) {
            QRadialGradient glow(bulb, 7);
            glow.setColorAt(0, QColor(255, 250, 180, 200));
            glow.setColorAt(1, QColor(255, 230, 100, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(bulb, 7, 7);
            p.setPen(QPen(QColor(255, 236, 120), 0.8, Qt::SolidLine, Qt::RoundCap));
            // Five rays at angles from π to 2π in quarter-π steps. With y pointing down, they fan
            // from the left over the top to the right, between radii 5 and 6.8.
            for (int i = 0; i < 5; ++i) {
                const double a = M_PI + i * M_PI / 4;
                p.drawLine(bulb + QPointF(std::cos(a), std::sin(a)) * 5.0,
                           bulb + QPointF(std::cos(a), std::sin(a)) * 6.8);
            }
        }
        p.setPen(QPen(QColor(60, 50, 20), 0.5));
        p.setBrush(on ? QColor(255, 246, 150) : QColor(150, 150, 140));
        p.drawEllipse(bulb, 3.8, 4.0);
        p.setBrush(QColor(150, 154, 160));
        // The grey base under the bulb, with a groove line across it.
        p.drawRect(QRectF(5.8, 10.0, 3.4, 2.6));
        p.setPen(QPen(QColor(80, 84, 90), 0.5));
        p.drawLine(QPointF(5.8, 11.2), QPointF(9.2, 11.2));
        const QPointF c(7.5, 24.5);
        disc(p, c, 6.9);
        // When lit, the face passes the larger 1.25 and a 0.6 upward offset to eyes and switches
        // from mouth to grin.
        eyes(p, c, 6.9, on ? 1.25 : 0.9, QPointF(0, on ? -0.6 : 0));
        if (on)
            grin(p, c, 6.9, 0.6);
        else
            mouth(p, c, 6.9, 0.2, 0.35);
    });
}

Anim puke() {
    const QSize s(64, 32);
    return animate(s, {60, 30, 10, 10, 45, 40}, [](QPainter& p, int f) {
        // Six frames. green[] moves the face colour toward kGreen (0.45 in frame 1, 0.8 in frames
        // 2–4, 0.6 in frame 5). Frames 2–4 show cross eyes and the spray.
        const QPointF c(12, 15);
        const double r = 10.5;
        const double green[] = {0, 0.45, 0.8, 0.8, 0.8, 0.6};
        disc(p, c, r, mix(kYellow, kGreen, green[f]));
        // queasy eyes: little crosses once it starts
        if (f >= 2 && f <= 4) {
            p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap));
            for (int side : {-1, 1}) {
                const QPointF e = c + QPointF(side * 3.6, -2.4);
                p.drawLine(e + QPointF(-1.2, -1.2), e + QPointF(1.2, 1.2));
                p.drawLine(e + QPointF(-1.2, 1.2), e + QPointF(1.2, -1.2));
            }
        } else {
            eyes(p, c, r, f == 1 ? 0.5 : 0.9);
        }
        if (f == 1) {
            p.setPen(QPen(kInk, 0.8));
            p.setBrush(mix(kGreen, Qt::white, 0.2));
            p.drawEllipse(c + QPointF(0, 4.5), 3.0, 2.2);
        } else if (f >= 2 && f <= 4) {
            p.setPen(QPen(kInk, 0.8));
            p.setBrush(QColor(60, 20, 10));
            p.drawEllipse(c + QPointF(1.5, 4.3), 2.6, 2.4);
            // The spray grows across the three frames: 5, 11 and then 16 drops.
            const int drops = f == 2 ? 5 : f == 3 ? 11 : 16;
            // The generator is reseeded with 41 in every frame, and each drop takes two values. A
            // given drop therefore lands in the same place in every frame, and later frames only
            // add drops further along.
            Rng rng(41);
            for (int i = 0; i < drops; ++i) {
                // t = i/16 places the drops on a falling curve. Drop 0 sits at (15.5, 19); drop 15
                // sits near (53, 28.7), give or take the jitter. Drops shrink as t grows.
                const double t = i / 16.0;
                const QPointF d(15.5 + t * 40 + rng.signedUnit() * 1.2,
                                19 + t * t * 11 + rng.signedUnit() * 1.3);
                p.setPen(Qt::NoPen);
                p.setBrush(i % 3 ? QColor(150, 200, 40) : QColor(196, 220, 80));
                p.drawEllipse(d, 1.9 - t * 0.6, 1.5 - t * 0.4);
            }
            // Frame 4 adds a puddle at the bottom right, under the end of the spray.
            if (f == 4) {
                p.setBrush(QColor(130, 180, 40));
                p.drawEllipse(QPointF(55, 30), 7, 1.8);
            }
        } else {
            // Frames 0 and 5 show no spray and pass different curve values to mouth: −0.25 and
            // 0.1.
            mouth(p, c, r, f == 5 ? 0.1 : -0.25, 0.35);
        }
    });
}

Anim lamer() {
    const QSize s(15, 20);
    // Four frames. The cap tip sways between 7.5, 6.3 and 8.7, and frame 1 passes 0.0 to eyes
    // instead of 1.0.
    return animate(s, {90, 10, 50, 50}, [](QPainter& p, int f) {
        const QPointF c(7.5, 12.6);
        disc(p, c, 6.9);
        eyes(p, c, 6.9, f == 1 ? 0.0 : 1.0, QPointF(0, 0.4));
        mouth(p, c, 6.9, -0.05, 0.3);
        const double tipX[] = {7.5, 7.5, 6.3, 8.7};
        // The cap is drawn after the face, so it covers the top of the head.
        QPolygonF cap;
        cap << QPointF(2.6, 7.4) << QPointF(tipX[f], 0.3) << QPointF(12.4, 7.4);
        p.setPen(QPen(QColor(40, 40, 50), 0.6));
        p.setBrush(QColor(236, 236, 244));
        p.drawPolygon(cap);
        // a red band round the brim
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 30, 30));
        QPolygonF band;
        band << QPointF(3.4, 6.3) << QPointF(4.2, 5.0) << QPointF(10.8, 5.0) << QPointF(11.6, 6.3);
        p.drawPolygon(band);
    });
}

Anim bye() {
    const QSize s(15, 15);
    // The hand swings between −25° and 10° for four frames, then rests at 0° in the fifth.
    return animate(s, {12, 12, 12, 12, 60}, [](QPainter& p, int f) {
        const QPointF c(6.6, 8.4);
        disc(p, c, 6.2);
        eyes(p, c, 6.2);
        mouth(p, c, 6.2, 0.7);
        const double angle[] = {-25, 10, -25, 10, 0};
        p.save();
        // The pivot sits at the palm's centre (12.3, 6.0). The three fingers are drawn above it in
        // the rotated coordinates, so they swing with the palm.
        p.translate(12.3, 6.0);
        p.rotate(angle[f]);
        p.setPen(QPen(QColor(120, 80, 0), 0.5));
        p.setBrush(mix(kYellow, Qt::white, 0.15));
        p.drawEllipse(QPointF(0, 0), 2.2, 2.0);
        for (int i = -1; i <= 1; ++i)
            p.drawRoundedRect(QRectF(i * 1.2 - 0.5, -4.4, 1.0, 3.0), 0.5, 0.5);
        p.restore();
    });
}

Anim love() {
    const QSize s(19, 27);
    return animate(s, {14, 14, 14, 14, 14, 14}, [](QPainter& p, int f) {
        const QPointF c(9.5, 19.5);
        disc(p, c, 6.9);
        for (int side : {-1, 1})
            heart(p, c + QPointF(side * 2.4, -1.6), 2.6, QColor(230, 30, 60));
        mouth(p, c, 6.9, 0.8, 0.45);
        // three hearts float up in turn
        for (int h = 0; h < 3; ++h) {
            // Each floating heart is two frames ahead of the previous one, and t loops over six
            // frames. For f = 5 and h = 1, t = 7/6 mod 1 = 1/6: y = 9.8 and alpha = 225. Hearts
            // rise 10 pixels and fade to 30% alpha over one loop.
            const double t = std::fmod((f + h * 2) / 6.0, 1.0);
            const double x = 9.5 + std::sin((t + h) * 5.0) * 4.0;
            const double y = 11.5 - t * 10.0;
            QColor col(240, 40, 80, int(255 * (1.0 - t * 0.7)));
            heart(p, QPointF(x, y), 2.6 + (1 - t) * 0.8, col);
        }
    });
}

Anim shuffle() {
    const QSize s(15, 20);
    // The shoes are drawn first, so the face covers their tops. They step in turn, and the gaze
    // follows the step at 0.4 of its shift.
    return animate(s, {30, 30, 30, 30}, [](QPainter& p, int f) {
        // little shoes below the face
        const double step[] = {0, 0.9, 0, -0.9};
        p.setPen(QPen(QColor(30, 20, 10), 0.4));
        p.setBrush(QColor(110, 60, 30));
        p.drawEllipse(QPointF(4.6 + step[f], 17.8), 2.6, 1.5);
        p.drawEllipse(QPointF(10.4 - step[f], 17.8), 2.6, 1.5);
        const QPointF c(7.5, 8.0);
        disc(p, c, 6.9);
        eyes(p, c, 6.9, 0.7, QPointF(step[f] * 0.4, 0.9));
        // The blush value alternates between 120 on even frames and 170 on odd ones.
        blush(p, c, 6.9, f % 2 ? 170 : 120);
        mouth(p, c + QPointF(0, 0.6), 6.9, 0.3, 0.2);
    });
}

Anim pofig() {
    const QSize s(18, 61);
    // Frames follow u = 0, 0.5, 1 and 0.5. As u rises, the shoulders lift by 1.5 and the hands
    // rise from y = 34 to 20 in a shrug.
    return animate(s, {80, 12, 60, 12}, [](QPainter& p, int f) {
        const double up[] = {0, 0.5, 1.0, 0.5};
        const double u = up[f];
        const QColor limb(210, 170, 60);
        p.setPen(QPen(limb, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(9, 15), QPointF(9, 40));
        p.drawLine(QPointF(9, 40), QPointF(4.5, 59.5));
        p.drawLine(QPointF(9, 40), QPointF(13.5, 59.5));
        const QPointF sh(9, 19 - u * 1.5);
        for (int side : {-1, 1}) {
            const QPointF elbow(9 + side * (4.5 + u * 1.5), 27 - u * 4);
            const QPointF hand(9 + side * (6.5 + u * 1.0), 34 - u * 14);
            QPainterPath arm;
            arm.moveTo(sh);
            arm.lineTo(elbow);
            arm.lineTo(hand);
            p.drawPath(arm);
            p.setPen(Qt::NoPen);
            p.setBrush(kYellow);
            p.drawEllipse(hand, 1.3, 1.3);
            // The limb pen and empty brush are restored after each hand dot, because the dot
            // changes both before the next arm is drawn.
            p.setPen(QPen(limb, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
        }
        const QPointF c(9, 8.0 - u * 0.3);
        disc(p, c, 6.9);
        // heavy lids: the look of someone who does not care
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        // drawChord takes angles in sixteenths of a degree. Starting at 180° and spanning 180°
        // fills the lower half of each eye box, leaving the upper half as a heavy lid.
        for (int side : {-1, 1})
            p.drawChord(QRectF(c.x() + side * 2.35 - 1.3, c.y() - 2.6, 2.6, 2.4), 180 * 16,
                        180 * 16);
        p.setPen(QPen(kInk, 0.8, Qt::SolidLine, Qt::RoundCap));
        for (int side : {-1, 1})
            p.drawLine(c + QPointF(side * 3.6, -1.4), c + QPointF(side * 1.1, -1.4));
        // The mouth's right end rises by 0.6 × u, giving a lopsided line at the top of the shrug.
        p.drawLine(c + QPointF(-2.0, 2.6), c + QPointF(2.2, 2.2 - u * 0.6));
    });
}

Anim eyesAnim() {
    const QSize s(35, 38);
    return animate(s, {60, 25, 25, 8, 60, 25}, [](QPainter& p, int f) {
        const QPointF c(17.5, 19.5);
        const double r = 16.6;
        disc(p, c, r);
        const QPointF look[] = {{0, 0}, {-2.2, 0.5}, {2.2, 0.5}, {0, 0}, {0, 0}, {0, -1.8}};
        // Frames 3 and 4 enlarge the eye whites by 1.35 and open the mouth from 1.6 to 3.0 high.
        // The pupils follow the look[] table independently of that.
        const double pop = (f == 3 || f == 4) ? 1.35 : 1.0;
        for (int side : {-1, 1}) {
            const QPointF e = c + QPointF(side * 5.6, -3.5);
            p.setPen(QPen(kInk, 0.8));
            p.setBrush(QColor(252, 252, 250));
            p.drawEllipse(e, 4.6 * pop, 6.2 * pop);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 120, 200));
            p.drawEllipse(e + look[f], 2.2, 2.4);
            p.setBrush(QColor(10, 10, 20));
            p.drawEllipse(e + look[f], 1.2, 1.3);
            p.setBrush(Qt::white);
            p.drawEllipse(e + look[f] + QPointF(-0.7, -0.8), 0.5, 0.5);
        }
        p.setPen(QPen(kInk, 1.0));
        p.setBrush(QColor(90, 20, 10));
        p.drawEllipse(c + QPointF(0, 8.5), 2.4, pop > 1 ? 3.0 : 1.6);
    });
}

Anim superAnim() {
    const QSize s(26, 28);
    return animate(s, {120, 8, 8, 8, 8, 8}, [](QPainter& p, int f) {
        const QPointF c(10.5, 16.5);
        const double r = 9.6;
        disc(p, c, r);
        QPainterPath shades;
        shades.addRoundedRect(QRectF(c.x() - 8.2, c.y() - 4.6, 7.4, 4.4), 1.8, 1.8);
        shades.addRoundedRect(QRectF(c.x() + 0.8, c.y() - 4.6, 7.4, 4.4), 1.8, 1.8);
        p.setPen(QPen(QColor(10, 10, 10), 0.6));
        p.setBrush(QColor(20, 22, 30));
        p.drawPath(shades);
        p.drawLine(QPointF(c.x() - 0.8, c.y() - 3.8), QPointF(c.x() + 0.8, c.y() - 3.8));
        // Frame 0 shows plain shades. In frames 1–5 a glint line sweeps right, from x = 4.1 at f =
        // 1 to 18.5 at f = 5. It is clipped to the lens shapes, so it never crosses the face.
        if (f > 0) {
            p.save();
            p.setClipPath(shades);
            p.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
            const double x = c.x() - 10 + f * 3.6;
            p.drawLine(QPointF(x, c.y() + 0.5), QPointF(x + 3.0, c.y() - 5.5));
            p.restore();
        }
        mouth(p, c + QPointF(0.4, 0.6), r, 0.45, 0.42);
        // thumb up at the right
        p.setPen(QPen(QColor(120, 80, 0), 0.6));
        p.setBrush(mix(kYellow, Qt::white, 0.1));
        p.drawRoundedRect(QRectF(19.0, 12.5, 6.2, 6.6), 1.6, 1.6);
        p.drawRoundedRect(QRectF(20.2, 5.0, 2.8, 8.6), 1.3, 1.3);
        p.setPen(QPen(QColor(120, 80, 0), 0.4));
        for (int i = 1; i <= 2; ++i)
            p.drawLine(QPointF(19.3, 12.5 + i * 2.2), QPointF(22, 12.5 + i * 2.2));
    });
}

Anim wedge() {
    const QSize s(19, 20);
    return animate(s, {14, 14, 14}, [](QPainter& p, int f) {
        const QPointF c(8.0, 11.5);
        const double r = 6.9;
        // scarf streaming behind in the wind
        const double wave[] = {0, 1.1, -0.8};
        QPainterPath scarf;
        scarf.moveTo(c + QPointF(1, 5.5));
        scarf.cubicTo(QPointF(13, 18 + wave[f]), QPointF(15, 14 - wave[f]),
                      QPointF(18.6, 16 + wave[f]));
        scarf.lineTo(QPointF(18.2, 18.6 + wave[f]));
        scarf.cubicTo(QPointF(14, 17 - wave[f]), QPointF(12, 20 + wave[f]), c + QPointF(-1, 6.6));
        p.setPen(QPen(QColor(150, 150, 140), 0.4));
        p.setBrush(QColor(245, 244, 236));
        p.drawPath(scarf);
        disc(p, c, r);
        // leather flying helmet over the top of the head, with ear flaps
        QPainterPath helmet;
        helmet.moveTo(c + QPointF(-7.2, 1.5));
        helmet.cubicTo(c + QPointF(-7.6, -9.5), c + QPointF(7.6, -9.5), c + QPointF(7.2, 1.5));
        helmet.lineTo(c + QPointF(5.4, 1.5));
        helmet.cubicTo(c + QPointF(5.0, -4.2), c + QPointF(-5.0, -4.2), c + QPointF(-5.4, 1.5));
        helmet.closeSubpath();
        p.setPen(QPen(QColor(50, 26, 10), 0.5));
        p.setBrush(QColor(128, 72, 34));
        p.drawPath(helmet);
        // goggles pushed up on the forehead
        p.setPen(QPen(QColor(40, 40, 40), 0.5));
        p.setBrush(QColor(170, 210, 230));
        p.drawEllipse(c + QPointF(-2.4, -4.6), 2.0, 1.6);
        p.drawEllipse(c + QPointF(2.4, -4.6), 2.0, 1.6);
        eyes(p, c + QPointF(0, 1.0), r * 0.9, 1.0, QPointF(0.4, 0));
        grin(p, c + QPointF(0, 1.0), r * 0.85, 0.6);
        // wind lines
        p.setPen(QPen(QColor(200, 220, 255, 180), 0.5));
        for (int i = 0; i < 2; ++i) {
            // The wind lines drift along a 3.5-pixel loop. For f = 2 and i = 1: fmod(2.6 + 1.8,
            // 3.5) = 0.9, so that line starts at x = 16.4.
            const double x = 15.5 + std::fmod(f * 1.3 + i * 1.8, 3.5);
            p.drawLine(QPointF(x, 2.5 + i * 3), QPointF(x + 2.5, 2.5 + i * 3));
        }
    });
}

}  // namespace

std::vector<Smiley> makeSmileys() {
    // The faces without props are drawn at 15 × 15. Each entry's file name is used for both the
    // Images and the picker copy that main writes.
    const QSize small(15, 15);
    return {
        {"beer.gif", scenes::beer()},
        {"biggrin.gif", plain::biggrin(small)},
        {"boks.gif", scenes::boks()},
        {"bye.gif", bye()},
        {"cheek_ki.gif", scenes::cheekKiss()},
        {"confused.gif", confused()},
        {"eyes.gif", eyesAnim()},
        {"friday.gif", scenes::friday()},
        {"frown.gif", plain::frown(small)},
        {"idea.gif", idea()},
        {"lamer.gif", lamer()},
        {"love.gif", love()},
        {"mad.gif", plain::mad(small)},
        {"pofig.gif", pofig()},
        {"protest.gif", protest()},
        {"puke.gif", puke()},
        {"rolleyes.gif", plain::rolleyes(small)},
        {"shuffle.gif", shuffle()},
        {"smile.gif", plain::smile(small)},
        {"super.gif", superAnim()},
        {"tongue.gif", plain::tongue(small)},
        {"wedge.gif", wedge()},
        {"wink.gif", plain::wink(small)},
    };
}

}  // namespace art
