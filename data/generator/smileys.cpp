// The smiley pictures. Each is drawn at the size of its picker control and animated where
// the face does something; the chat shows the same files.
#include "smileys.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "faces.h"
#include "kit.h"
#include "rng.h"

namespace art {
namespace {

using namespace face;

QPointF mid(QSize s) {
    return QPointF(s.width() / 2.0, s.height() / 2.0);
}
double radius(QSize s) {
    return std::min(s.width(), s.height()) / 2.0 - 0.6;
}

// --- the plain faces, drawn for any small size (the quick buttons reuse them) ---

Anim smile(QSize s) {
    return animate(s, {300, 12}, [s](QPainter& p, int f) {
        disc(p, mid(s), radius(s));
        eyes(p, mid(s), radius(s), f == 1 ? 0.0 : 1.0);
        mouth(p, mid(s), radius(s), 0.7);
    });
}

Anim wink(QSize s) {
    return animate(s, {120, 70}, [s](QPainter& p, int f) {
        const QPointF c = mid(s);
        const double r = radius(s);
        disc(p, c, r);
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
        const double wag[] = {0, -0.6, 0, 0.6};
        p.setPen(QPen(QColor(120, 20, 30), r * 0.07));
        p.setBrush(QColor(236, 86, 106));
        p.drawRoundedRect(QRectF(c.x() - r * 0.2 + wag[f], c.y() + r * 0.22, r * 0.4, r * 0.55),
                          r * 0.2, r * 0.2);
        mouth(p, c, r, 0.15, 0.45);
    });
}

Anim rolleyes(QSize s) {
    std::vector<int> delays(8, 11);
    delays[0] = 120;
    return animate(s, delays, [s](QPainter& p, int f) {
        const QPointF c = mid(s);
        const double r = radius(s);
        disc(p, c, r);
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
            const QPointF t = c + QPointF(r * 0.36, r * (0.05 + 0.22 * f));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(120, 190, 255));
            p.drawEllipse(t, r * 0.11, r * 0.16);
        }
    });
}

Anim mad(QSize s) {
    return animate(s, {8, 8, 8, 8}, [s](QPainter& p, int f) {
        const double shake[] = {-0.45, 0.45, -0.3, 0.3};
        const QPointF c = mid(s) + QPointF(shake[f], 0);
        const double r = radius(s);
        disc(p, c, r, f % 2 ? kRed : mix(kRed, QColor(255, 40, 20), 0.4));
        p.setPen(QPen(kInk, r * 0.13, Qt::SolidLine, Qt::RoundCap));
        for (int side : {-1, 1})
            p.drawLine(c + QPointF(side * r * 0.58, -r * 0.5),
                       c + QPointF(side * r * 0.12, -r * 0.28));
        eyes(p, c + QPointF(0, r * 0.05), r, 0.8);
        mouth(p, c + QPointF(0, r * 0.15), r, -0.45, 0.42);
    });
}

// --- faces with props, at their picker sizes ---

Anim confused() {
    const QSize s(15, 22);
    return animate(s, {40, 40, 40, 40}, [](QPainter& p, int f) {
        const QPointF c(7.5, 14.5);
        const double r = 6.9;
        disc(p, c, r);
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
        p.translate(7.5 + look[f] * 0.6, 4.4);
        p.rotate(tilt[f]);
        p.setPen(QColor(0, 0, 0));
        p.drawText(QRectF(-4.5, -4.2, 9, 9), Qt::AlignCenter, "?");
        p.setPen(QColor(255, 230, 120));
        p.drawText(QRectF(-5, -4.8, 9, 9), Qt::AlignCenter, "?");
        p.restore();
    });
}

void mug(QPainter& p, QPointF base, bool facingLeft) {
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
        const double reach[] = {0, 0.45, 0.85, 1.0, 0.5};
        const double t = reach[f];
        const QPointF a(7.5, 8.5), b(49.5, 8.5);
        disc(p, a, 6.9);
        disc(p, b, 6.9);
        if (f == 3) {
            happyEyes(p, a, 6.9);
            happyEyes(p, b, 6.9);
        } else {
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
                const double ang = -M_PI / 2 + (i - 2) * 0.55;
                p.drawLine(k + QPointF(std::cos(ang), std::sin(ang)) * 1.4,
                           k + QPointF(std::cos(ang), std::sin(ang)) * 3.6);
            }
        }
    });
}

Anim protest() {
    const QSize s(26, 22);
    return animate(s, {22, 22}, [](QPainter& p, int f) {
        const double lift = f ? -1.6 : 0;
        p.setPen(QPen(QColor(120, 80, 40), 1.1));
        p.drawLine(QPointF(19, 21), QPointF(19, 8 + lift));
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
        p.drawRect(QRectF(5.8, 10.0, 3.4, 2.6));
        p.setPen(QPen(QColor(80, 84, 90), 0.5));
        p.drawLine(QPointF(5.8, 11.2), QPointF(9.2, 11.2));
        const QPointF c(7.5, 24.5);
        disc(p, c, 6.9);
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
            const int drops = f == 2 ? 5 : f == 3 ? 11 : 16;
            Rng rng(41);
            for (int i = 0; i < drops; ++i) {
                const double t = i / 16.0;
                const QPointF d(15.5 + t * 40 + rng.signedUnit() * 1.2,
                                19 + t * t * 11 + rng.signedUnit() * 1.3);
                p.setPen(Qt::NoPen);
                p.setBrush(i % 3 ? QColor(150, 200, 40) : QColor(196, 220, 80));
                p.drawEllipse(d, 1.9 - t * 0.6, 1.5 - t * 0.4);
            }
            if (f == 4) {
                p.setBrush(QColor(130, 180, 40));
                p.drawEllipse(QPointF(55, 30), 7, 1.8);
            }
        } else {
            mouth(p, c, r, f == 5 ? 0.1 : -0.25, 0.35);
        }
    });
}

void glove(QPainter& p, QPointF c, double r) {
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
        const bool leftHits = f == 1, rightHits = f == 3;
        const QPointF a(11 - (rightHits ? 2 : 0), 16), b(51 + (leftHits ? 2 : 0), 16);
        const double r = 8.5;
        disc(p, a, r);
        disc(p, b, r);
        for (const auto& [c, hit] : {std::pair{a, rightHits}, std::pair{b, leftHits}}) {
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
        glove(p, QPointF(20.5, 11), 3.2);
        glove(p, QPointF(rightHits ? 21.5 : 39.5, rightHits ? 15 : 19), 3.6);
        glove(p, QPointF(41.5, 11), 3.2);
        if (leftHits || rightHits) {
            const QPointF k = leftHits ? QPointF(46, 6) : QPointF(16, 6);
            p.setPen(QPen(QColor(255, 240, 120), 0.8, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 6; ++i) {
                const double ang = i * M_PI / 3;
                p.drawLine(k + QPointF(std::cos(ang), std::sin(ang)) * 1.0,
                           k + QPointF(std::cos(ang), std::sin(ang)) * 3.2);
            }
        }
    });
}

Anim lamer() {
    const QSize s(15, 20);
    return animate(s, {90, 10, 50, 50}, [](QPainter& p, int f) {
        const QPointF c(7.5, 12.6);
        disc(p, c, 6.9);
        eyes(p, c, 6.9, f == 1 ? 0.0 : 1.0, QPointF(0, 0.4));
        mouth(p, c, 6.9, -0.05, 0.3);
        const double tipX[] = {7.5, 7.5, 6.3, 8.7};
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
    return animate(s, {12, 12, 12, 12, 60}, [](QPainter& p, int f) {
        const QPointF c(6.6, 8.4);
        disc(p, c, 6.2);
        eyes(p, c, 6.2);
        mouth(p, c, 6.2, 0.7);
        const double angle[] = {-25, 10, -25, 10, 0};
        p.save();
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
        blush(p, c, 6.9, f % 2 ? 170 : 120);
        mouth(p, c + QPointF(0, 0.6), 6.9, 0.3, 0.2);
    });
}

Anim cheekKiss() {
    const QSize s(34, 15);
    return animate(s, {60, 10, 60, 10}, [](QPainter& p, int f) {
        const double lean[] = {0, 3.5, 6.0, 3.5};
        const QPointF a(7.5 + lean[f], 7.5), b(26.5, 7.5);
        disc(p, b, 6.9);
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

Anim pofig() {
    const QSize s(18, 61);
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
            p.setPen(QPen(limb, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
        }
        const QPointF c(9, 8.0 - u * 0.3);
        disc(p, c, 6.9);
        // heavy lids: the look of someone who does not care
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (int side : {-1, 1})
            p.drawChord(QRectF(c.x() + side * 2.35 - 1.3, c.y() - 2.6, 2.6, 2.4), 180 * 16,
                        180 * 16);
        p.setPen(QPen(kInk, 0.8, Qt::SolidLine, Qt::RoundCap));
        for (int side : {-1, 1})
            p.drawLine(c + QPointF(side * 3.6, -1.4), c + QPointF(side * 1.1, -1.4));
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

void partyHat(QPainter& p, QPointF base, double tilt, const QColor& colour) {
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
        Rng rng(7);
        const QColor confetti[] = {{255, 80, 80}, {80, 200, 255}, {255, 220, 60}, {120, 230, 120}};
        for (int i = 0; i < 18; ++i) {
            const double x = 2 + rng.unit() * 53, y0 = rng.unit() * 28;
            const double y = std::fmod(y0 + f * 7.0, 28.0);
            p.setPen(Qt::NoPen);
            p.setBrush(confetti[i % 4]);
            p.drawRect(QRectF(x, y, 1.4, 1.0));
        }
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
        const QPointF n(28.5, 12 - (f % 2) * 1.5);
        p.drawEllipse(n, 1.5, 1.1);
        p.drawLine(n + QPointF(1.4, 0), n + QPointF(1.4, -6));
        p.drawLine(n + QPointF(1.4, -6), n + QPointF(3.8, -4.6));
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
            const double x = 15.5 + std::fmod(f * 1.3 + i * 1.8, 3.5);
            p.drawLine(QPointF(x, 2.5 + i * 3), QPointF(x + 2.5, 2.5 + i * 3));
        }
    });
}

}  // namespace

std::vector<Smiley> makeSmileys() {
    const QSize small(15, 15);
    return {
        {"beer.gif", beer()},
        {"biggrin.gif", biggrin(small)},
        {"boks.gif", boks()},
        {"bye.gif", bye()},
        {"cheek_ki.gif", cheekKiss()},
        {"confused.gif", confused()},
        {"eyes.gif", eyesAnim()},
        {"friday.gif", friday()},
        {"frown.gif", frown(small)},
        {"idea.gif", idea()},
        {"lamer.gif", lamer()},
        {"love.gif", love()},
        {"mad.gif", mad(small)},
        {"pofig.gif", pofig()},
        {"protest.gif", protest()},
        {"puke.gif", puke()},
        {"rolleyes.gif", rolleyes(small)},
        {"shuffle.gif", shuffle()},
        {"smile.gif", smile(small)},
        {"super.gif", superAnim()},
        {"tongue.gif", tongue(small)},
        {"wedge.gif", wedge()},
        {"wink.gif", wink(small)},
    };
}

QImage makeQuickGlyphs() {
    // tags 1..7: smile, wink, big grin, tongue, rolling eyes, frown, mad
    const QSize s(16, 15);
    const Anim glyphs[] = {smile(s), wink(s), biggrin(s), tongue(s), rolleyes(s), frown(s), mad(s)};
    QImage out(16 * 7, 15, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    for (int i = 0; i < 7; ++i)
        p.drawImage(16 * i, 0, glyphs[i].frames.front());
    return out;
}

}  // namespace art
