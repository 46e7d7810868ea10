/*
 * Paints four two-face scenes on fixed-size canvases, each as an `animate` call with a delay list
 * and a per-frame lambda. The lambdas combine the shared face helpers with local props: a beer
 * mug, a boxing glove and a party hat. Coordinates are absolute pixels for each canvas. Small
 * per-frame tables indexed by `f` move the faces and props, and later drawing covers earlier
 * drawing, so the order of calls decides what overlaps.
 */
#include "smileys_scenes.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <tuple>
#include <utility>

#include "faces.h"
#include "kit.h"
#include "rng.h"

namespace art::scenes {

using namespace face;

// The glass is 5.2 x 6.5 and stands on `base`, with a foam ellipse overlapping its rim. The handle
// ring sits 1 px outside the right side when `facingLeft` is true, and outside the left side
// otherwise.
static void mug(QPainter& p, QPointF base, bool facingLeft) {
    const QRectF glass(base.x() - 2.6, base.y() - 6.5, 5.2, 6.5);
    p.setPen(QPen(QColor(60, 40, 10), 0.5));
    p.setBrush(QColor(230, 150, 30));
    p.drawRoundedRect(glass, 0.7, 0.7);
    p.setBrush(QColor(252, 250, 236));
    p.drawEllipse(QRectF(glass.left() - 0.4, glass.top() - 1.4, glass.width() + 0.8, 2.6));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 220, 180), 0.9));
    const double hx = facingLeft ? glass.right() + 1.0 : glass.left() - 1.0;
    p.drawEllipse(QPointF(hx, glass.center().y() + 0.3), 1.2, 1.8);
}

Anim beer() {
    const QSize s(57, 16);
    return animate(s, {70, 8, 8, 40, 8}, [](QPainter& p, int f) {
        // This is the fraction of a 7.5 px slide toward the middle. At frame 3, t = 1 puts the mug
        // bases at x = 25 and 32, so the glasses, 5.2 wide, come within 1.8 px of each other. That
        // frame is also held longest and adds the happy eyes and the sparks.
        const double reach[] = {0, 0.45, 0.85, 1.0, 0.5};
        const double t = reach[f];
        const QPointF a(7.5, 8.5), b(49.5, 8.5);
        disc(p, a, 6.9);
        disc(p, b, 6.9);
        if (f == 3) {
            happyEyes(p, a, 6.9);
            happyEyes(p, b, 6.9);
        } else {
            // The pupils are offset 0.6 px toward the other face.
            eyes(p, a, 6.9, 1.0, QPointF(0.6, 0));
            eyes(p, b, 6.9, 1.0, QPointF(-0.6, 0));
        }
        grin(p, a, 6.9, 0.7);
        grin(p, b, 6.9, 0.7);
        mug(p, QPointF(17.5 + 7.5 * t, 15.2), false);
        mug(p, QPointF(39.5 - 7.5 * t, 15.2), true);
        if (f == 3) {
            p.setPen(QPen(QColor(255, 240, 160), 0.7, Qt::SolidLine, Qt::RoundCap));
            const QPointF k(28.5, 5);
            for (int i = 0; i < 5; ++i) {
                // Five rays fan out 0.55 rad apart around straight up, centred at `k`, each from
                // radius 1.4 to 3.6.
                const double ang = -M_PI / 2 + (i - 2) * 0.55;
                p.drawLine(k + QPointF(std::cos(ang), std::sin(ang)) * 1.4,
                           k + QPointF(std::cos(ang), std::sin(ang)) * 3.6);
            }
        }
    });
}

static void glove(QPainter& p, QPointF c, double r) {
    // The gradient's centre sits up and to the left of the glove and spans 1.4r. The glove itself
    // is squashed to 0.9 of its width.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.4), r * 1.4);
    g.setColorAt(0, QColor(255, 120, 100));
    g.setColorAt(1, QColor(150, 10, 10));
    p.setPen(QPen(QColor(60, 0, 0), 0.6));
    p.setBrush(g);
    p.drawEllipse(c, r, r * 0.9);
}

Anim boks() {
    const QSize s(62, 28);
    return animate(s, {20, 14, 20, 14}, [](QPainter& p, int f) {
        // Frames 0 and 2 are a neutral guard. In frame 1 the left face punches, and in frame 3 the
        // right face does. The struck face is pushed 2 px outward.
        const bool leftHits = f == 1, rightHits = f == 3;
        const QPointF a(11 - (rightHits ? 2 : 0), 16), b(51 + (leftHits ? 2 : 0), 16);
        const double r = 8.5;
        disc(p, a, r);
        disc(p, b, r);
        for (const auto& [c, hit] : {std::pair{a, rightHits}, std::pair{b, leftHits}}) {
            // The struck face gets crossed-stroke eyes and a mouth argument of -0.2. The other
            // face gets slanted brows and pupils turned toward the opponent, with the side chosen
            // by comparing `c.x()` with 31, the canvas middle.
            if (hit) {
                p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap));
                for (int side : {-1, 1}) {
                    const QPointF e = c + QPointF(side * 2.9, -1.9);
                    p.drawLine(e + QPointF(-1, -1), e + QPointF(1, 1));
                    p.drawLine(e + QPointF(-1, 1), e + QPointF(1, -1));
                }
                mouth(p, c, r, -0.2, 0.3);
            } else {
                p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap));
                const QPointF side = c.x() < 31 ? QPointF(1, 0) : QPointF(-1, 0);
                p.drawLine(c + QPointF(-3.8, -3.6), c + QPointF(-0.9, -2.6) + side * 0.5);
                p.drawLine(c + QPointF(3.8, -3.6), c + QPointF(0.9, -2.6) + side * 0.5);
                eyes(p, c, r, 0.8, side * 0.8);
                grin(p, c, r, 0.45);
            }
        }
        // gloves: the puncher's lead hand reaches the other face
        glove(p, QPointF(leftHits ? 40.5 : 22.5, leftHits ? 15 : 19), 3.6);
        // The rear gloves never move, and all four gloves are drawn after the faces so they
        // overlap them.
        glove(p, QPointF(20.5, 11), 3.2);
        glove(p, QPointF(rightHits ? 21.5 : 39.5, rightHits ? 15 : 19), 3.6);
        glove(p, QPointF(41.5, 11), 3.2);
        if (leftHits || rightHits) {
            // The burst is centred above the struck face: (46, 6) by the right face when the left
            // one punches.
            const QPointF k = leftHits ? QPointF(46, 6) : QPointF(16, 6);
            p.setPen(QPen(QColor(255, 240, 120), 0.8, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 6; ++i) {
                // Six rays, 60 degrees apart, run from radius 1.0 to 3.2.
                const double ang = i * M_PI / 3;
                p.drawLine(k + QPointF(std::cos(ang), std::sin(ang)) * 1.0,
                           k + QPointF(std::cos(ang), std::sin(ang)) * 3.2);
            }
        }
    });
}

Anim cheekKiss() {
    const QSize s(34, 15);
    return animate(s, {60, 10, 60, 10}, [](QPainter& p, int f) {
        // The left face slides right by these amounts. At frame 2 the centres are 13 px apart,
        // less than the two radii of 13.8, so the discs overlap. The right face is drawn first so
        // the leaning face covers it.
        const double lean[] = {0, 3.5, 6.0, 3.5};
        const QPointF a(7.5 + lean[f], 7.5), b(26.5, 7.5);
        disc(p, b, 6.9);
        // At frame 2 both faces pass 0.0 to `eyes`, and the right face also gets a blush and the
        // heart.
        eyes(p, b, 6.9, f == 2 ? 0.0 : 1.0, QPointF(-0.4, 0));
        if (f == 2) blush(p, b, 6.9, 200);
        mouth(p, b, 6.9, 0.6, 0.4);
        disc(p, a, 6.9);
        eyes(p, a, 6.9, f == 2 ? 0.0 : 1.0, QPointF(0.6, 0));
        p.setPen(QPen(QColor(120, 10, 20), 0.5));
        p.setBrush(QColor(220, 40, 70));
        p.drawEllipse(a + QPointF(3.4, 2.2), 1.3, 1.0);
        if (f == 2) heart(p, QPointF(20.0, 2.6), 2.6, QColor(240, 50, 90));
    });
}

static void partyHat(QPainter& p, QPointF base, double tilt, const QColor& colour) {
    // `save` and `restore` keep this translate and rotate from affecting later drawing. The cone
    // is 7.2 wide and 8.5 tall, with a ball at its tip.
    p.save();
    p.translate(base);
    p.rotate(tilt);
    QPolygonF cone;
    cone << QPointF(-3.6, 0) << QPointF(0, -8.5) << QPointF(3.6, 0);
    p.setPen(QPen(mix(colour, Qt::black, 0.5), 0.5));
    p.setBrush(colour);
    p.drawPolygon(cone);
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.9));
    p.drawLine(QPointF(-2.4, -2.8), QPointF(1.8, -4.2));
    p.drawLine(QPointF(-1.2, -5.6), QPointF(1.0, -6.3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 80));
    p.drawEllipse(QPointF(0, -8.8), 1.3, 1.3);
    p.restore();
}

Anim friday() {
    const QSize s(57, 28);
    return animate(s, {16, 16, 16, 16}, [](QPainter& p, int f) {
        // The generator is re-seeded every frame, so all 18 pieces keep the same x and starting y.
        // Only the fall of 7 px per frame changes. With y0 = 20 and f = 2, the piece is at 34 mod
        // 28 = 6. After four frames each piece has moved 28 px, so the loop joins cleanly.
        Rng rng(7);
        const QColor confetti[] = {{255, 80, 80}, {80, 200, 255}, {255, 220, 60}, {120, 230, 120}};
        for (int i = 0; i < 18; ++i) {
            const double x = 2 + rng.unit() * 53, y0 = rng.unit() * 28;
            const double y = std::fmod(y0 + f * 7.0, 28.0);
            p.setPen(Qt::NoPen);
            p.setBrush(confetti[i % 4]);
            p.drawRect(QRectF(x, y, 1.4, 1.0));
        }
        // The two faces hop 2 px in alternate frames. The sign of the tilt picks both the hat's
        // rotation and its 1.2 px shift to the side.
        const double hopA = f % 2 ? -2.0 : 0, hopB = f % 2 ? 0 : -2.0;
        const QPointF a(12.5, 19 + hopA), b(44.5, 19 + hopB);
        for (const auto& [c, tilt, hat] : {std::tuple{a, -14.0, QColor(60, 140, 255)},
                                           std::tuple{b, 14.0, QColor(250, 70, 120)}}) {
            disc(p, c, 7.6);
            happyEyes(p, c, 7.6);
            grin(p, c, 7.6, 0.8);
            partyHat(p, c + QPointF(tilt > 0 ? 1.2 : -1.2, -6.4), tilt, hat);
        }
        // a music note between them
        p.setPen(QPen(QColor(255, 240, 200), 0.8));
        p.setBrush(QColor(255, 240, 200));
        // The note lifts 1.5 px on odd frames.
        const QPointF n(28.5, 12 - (f % 2) * 1.5);
        p.drawEllipse(n, 1.5, 1.1);
        p.drawLine(n + QPointF(1.4, 0), n + QPointF(1.4, -6));
        p.drawLine(n + QPointF(1.4, -6), n + QPointF(3.8, -4.6));
    });
}

}  // namespace art::scenes
