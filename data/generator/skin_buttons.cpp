// The five-frame image button strips. Frames: 0 normal, 1 pressed or latched, 2 disabled,
// 3 disabled and latched, 4 pointer over it. Every frame's corners are the flat socket tone
// that the background paints under the buttons.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

#include "emblems.h"
#include "kit.h"
#include "skin.h"

namespace art {
namespace {

// The values are the frame indices in each strip, so their order fixes where each look sits left
// to right.
enum State { kNormal, kPressed, kDisabled, kDisabledLatched, kHover };

// The disabled-and-latched frame counts as pressed too, so a latched button still looks sunk while
// disabled.
bool pressed(int s) {
    return s == kPressed || s == kDisabledLatched;
}
bool disabled(int s) {
    return s == kDisabled || s == kDisabledLatched;
}

// Calls draw once per state 0 to 4 and places each result at state × frame width. A 17 × 17 frame
// gives an 85 × 17 strip. draw must return images of the frame size, or neighbouring frames
// overlap or leave gaps. RGB32 keeps no alpha, so the finished strip is opaque.
QImage strip(QSize frame, const std::function<QImage(int state)>& draw) {
    QImage out(frame.width() * 5, frame.height(), QImage::Format_RGB32);
    QPainter p(&out);
    for (int s = 0; s < 5; ++s)
        p.drawImage(s * frame.width(), 0, draw(s));
    return out;
}

// A round signal lamp in a chrome bezel.
QImage lamp(int d, const QColor& hue, bool lit, int state) {
    return supersample(
        QSize(d, d), 4,
        [&](QPainter& p) {
            const QPointF c(d / 2.0, d / 2.0);
            // Half a pixel is kept inside the frame for the outline: d = 17 gives r = 8.0.
            const double r = d / 2.0 - 0.5;
            QLinearGradient bezel(0, 0, d, d);
            // Pressed frames reverse the bezel gradient, dark at top left and light at bottom
            // right, so the lamp reads as pushed in.
            const bool down = pressed(state);
            bezel.setColorAt(0, down ? QColor(70, 73, 78) : QColor(206, 210, 216));
            bezel.setColorAt(0.5, down ? QColor(60, 63, 68) : QColor(112, 117, 124));
            bezel.setColorAt(1, down ? QColor(150, 155, 162) : QColor(34, 36, 40));
            p.setPen(QPen(QColor(6, 6, 7), 0.6));
            p.setBrush(bezel);
            p.drawEllipse(c, r, r);
            // The glass is 70% of the bezel radius (5.6 for d = 17). Pressed frames nudge it 0.3
            // right and down.
            const double g = r * 0.70;
            const QPointF gc = c + (down ? QPointF(0.3, 0.3) : QPointF(0, 0));
            QRadialGradient glass(gc - QPointF(g * 0.25, g * 0.3), g * 1.25);
            if (lit) {
                // Hover is the brightest lit look, disabled the dimmest. With the normal 0.92, the
                // centre stop is mixed toward white by 0.69 and the middle stop toward black by
                // 0.08.
                const double bright = state == kHover ? 1.0 : disabled(state) ? 0.82 : 0.92;
                glass.setColorAt(0, mix(hue, Qt::white, 0.75 * bright));
                glass.setColorAt(0.45, mix(hue, Qt::black, 1.0 - bright));
                glass.setColorAt(1, mix(hue, Qt::black, 0.55));
                // light spilling onto the bezel
                QRadialGradient halo(gc, r);
                QColor h = hue;
                // The glow spill is stronger on hover (alpha 150) than otherwise (90). It fades to
                // fully transparent between 60% of the radius and the rim.
                h.setAlpha(state == kHover ? 150 : 90);
                halo.setColorAt(0.6, h);
                halo.setColorAt(1, QColor(hue.red(), hue.green(), hue.blue(), 0));
                p.setPen(Qt::NoPen);
                p.setBrush(halo);
                p.drawEllipse(c, r, r);
            } else {
                // An unlit lamp is its hue mixed toward a dark olive grey, more strongly when
                // disabled (0.86 against 0.70).
                QColor dim = mix(hue, QColor(30, 32, 30), disabled(state) ? 0.86 : 0.70);
                glass.setColorAt(0, mix(dim, Qt::white, 0.18));
                glass.setColorAt(0.6, dim);
                glass.setColorAt(1, mix(dim, Qt::black, 0.6));
            }
            p.setPen(QPen(QColor(8, 8, 9), 0.5));
            p.setBrush(glass);
            p.drawEllipse(gc, g, g);
            // specular spot
            p.setPen(Qt::NoPen);
            // The highlight is brighter on lit glass (alpha 170) than on dark glass (alpha 70).
            p.setBrush(QColor(255, 255, 255, lit ? 170 : 70));
            p.drawEllipse(gc - QPointF(g * 0.38, g * 0.42), g * 0.28, g * 0.2);
        },
        tone::socket);
}

// kNormal falls to the default amber. Both disabled states share one grey, so a latched disabled
// glyph is not told apart by colour.
QColor glyphColour(int state) {
    switch (state) {
        case kHover:
            return QColor(255, 212, 120);
        case kPressed:
            return QColor(200, 140, 50);
        case kDisabled:
        case kDisabledLatched:
            return QColor(92, 94, 98);
        default:
            return tone::amber;
    }
}

// A small metal key cap filling its frame, with a glyph on it.
QImage keyCap(QSize size, int state,
              const std::function<void(QPainter&, const QRectF&, const QColor&, int)>& glyph) {
    return supersample(
        size, 4,
        [&](QPainter& p) {
            // The 0.4 inset keeps the 0.8-wide outline fully inside the frame.
            const QRectF r =
                QRectF(0, 0, size.width(), size.height()).adjusted(0.4, 0.4, -0.4, -0.4);
            QLinearGradient face(0, 0, 0, size.height());
            // Sunk states run dark at the top to lighter at the bottom, the reverse of the raised
            // faces. kDisabledLatched shares the pressed face.
            switch (state) {
                case kPressed:
                case kDisabledLatched:
                    face.setColorAt(0, QColor(40, 43, 47));
                    face.setColorAt(1, QColor(74, 78, 84));
                    break;
                case kDisabled:
                    face.setColorAt(0, QColor(66, 68, 72));
                    face.setColorAt(1, QColor(48, 50, 53));
                    break;
                case kHover:
                    face.setColorAt(0, QColor(138, 144, 152));
                    face.setColorAt(1, QColor(70, 74, 80));
                    break;
                default:
                    face.setColorAt(0, QColor(114, 120, 128));
                    face.setColorAt(1, QColor(56, 60, 66));
            }
            p.setPen(QPen(QColor(8, 8, 10), 0.8));
            p.setBrush(face);
            p.drawRoundedRect(r, 2, 2);
            // The top highlight appears only on raised states, and it is fainter when disabled.
            if (!pressed(state)) {
                p.setPen(QPen(QColor(255, 255, 255, disabled(state) ? 30 : 80), 0.6));
                p.drawLine(r.topLeft() + QPointF(1.6, 0.9), r.topRight() + QPointF(-1.6, 0.9));
            }
            // The glyph moves one pixel down and right with a sunk face, matching the offset of
            // the pressed look.
            const QRectF area = r.translated(pressed(state) ? QPointF(1, 1) : QPointF(0, 0));
            glyph(p, area, glyphColour(state), state);
        },
        tone::socket);
}

void arrow(QPainter& p, const QRectF& r, const QColor& c, bool up) {
    const QPointF m = r.center();
    // The triangle spans 12.4 × 8 pixels, centred on the cap.
    const double hw = 6.2, hh = 4.0;
    QPolygonF tri;
    if (up)
        tri << QPointF(m.x(), m.y() - hh) << QPointF(m.x() + hw, m.y() + hh)
            << QPointF(m.x() - hw, m.y() + hh);
    else
        tri << QPointF(m.x(), m.y() + hh) << QPointF(m.x() + hw, m.y() - hh)
            << QPointF(m.x() - hw, m.y() - hh);
    // A dark copy offset by (0.4, 0.5) is drawn first as a shadow. The face is then drawn on top
    // with no pen and the same brush.
    p.setPen(QPen(QColor(0, 0, 0, 170), 1.0));
    p.setBrush(c);
    p.drawPolygon(tri.translated(0.4, 0.5));
    p.setPen(Qt::NoPen);
    p.drawPolygon(tri);
    // grip ridges either side
    p.setPen(QPen(QColor(0, 0, 0, 90), 0.6));
    // Three ridges 2.2 apart on each side, 3 to 8 pixels in from the left and right edges of the
    // cap.
    for (int i = -1; i <= 1; ++i) {
        const double y = m.y() + i * 2.2;
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.left() + 8, y));
        p.drawLine(QPointF(r.right() - 8, y), QPointF(r.right() - 3, y));
    }
}

}  // namespace

std::vector<Strip> makeButtonStrips() {
    std::vector<Strip> out;
    const QColor green(70, 235, 90), red(255, 52, 40);

    // The small green lamp lights only on hover. The connect and disconnect lamps are lit in every
    // frame except normal. The last field is the frame count, which the strip must match.
    out.push_back(
        {"green.bmp", strip({17, 17}, [&](int s) { return lamp(17, green, s == kHover, s); }), 5});
    out.push_back({"connect.bmp",
                   strip({21, 21}, [&](int s) { return lamp(21, green, s != kNormal, s); }), 5});
    out.push_back(
        {"disco.bmp", strip({21, 21}, [&](int s) { return lamp(21, red, s != kNormal, s); }), 5});
    // The up and down keys have different frame sizes (40 × 17 and 38 × 19). Each strip uses its
    // own size both for the strip and for the cap drawn in it.
    out.push_back({"up.bmp",
                   strip({40, 17},
                         [&](int s) {
                             return keyCap({40, 17}, s,
                                           [](QPainter& p, const QRectF& r, const QColor& c, int) {
                                               arrow(p, r, c, true);
                                           });
                         }),
                   5});
    out.push_back({"down.bmp",
                   strip({38, 19},
                         [&](int s) {
                             return keyCap({38, 19}, s,
                                           [](QPainter& p, const QRectF& r, const QColor& c, int) {
                                               arrow(p, r, c, false);
                                           });
                         }),
                   5});
    out.push_back({"all.bmp",
                   strip({22, 16},
                         [&](int s) {
                             return keyCap({22, 16}, s,
                                           [](QPainter& p, const QRectF& r, const QColor& c, int) {
                                               // Draws "ALL" twice: a dark copy offset by (0.5,
                                               // 0.6) as a shadow, then the state colour on top.
                                               QFont f = font(9);
                                               f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
                                               p.setFont(f);
                                               p.setPen(QColor(0, 0, 0, 170));
                                               p.drawText(r.translated(0.5, 0.6), Qt::AlignCenter,
                                                          "ALL");
                                               p.setPen(c);
                                               p.drawText(r, Qt::AlignCenter, "ALL");
                                           });
                         }),
                   5});
    // The glyph colour argument is ignored, because the emblems keep their own colours. Disabled
    // frames show them at 35% opacity instead.
    auto emblemCap = [&](QSize size, bool star) {
        return strip(size, [=](int s) {
            return keyCap(size, s, [star](QPainter& p, const QRectF& r, const QColor&, int st) {
                p.setOpacity(disabled(st) ? 0.35 : 1.0);
                if (star)
                    starEmblem(p, r.center() + QPointF(0, 0.3), 6.6);
                else
                    crossEmblem(
                        p,
                        QPointF(std::floor(r.center().x()) + 0.5, std::floor(r.center().y()) - 0.5),
                        11);
                // Opacity is reset so nothing drawn after the emblem inherits the fade.
                p.setOpacity(1.0);
            });
        });
    };
    out.push_back({"OKL.bmp", emblemCap({23, 16}, false), 5});
    out.push_back({"VVS.bmp", emblemCap({23, 16}, true), 5});

    out.push_back({"close.bmp",
                   strip({11, 11},
                         [&](int s) {
                             return supersample(
                                 {11, 11}, 4,
                                 [s](QPainter& p) {
                                     const QPointF c(5.5, 5.5);
                                     // Hover is tested before pressed, and pressed before
                                     // disabled. kDisabledLatched counts as pressed, so it gets
                                     // the dark red ring rather than grey.
                                     QColor ring = s == kHover   ? QColor(220, 60, 50)
                                                   : pressed(s)  ? QColor(120, 30, 26)
                                                   : disabled(s) ? QColor(60, 62, 66)
                                                                 : QColor(150, 154, 160);
                                     p.setPen(QPen(QColor(0, 0, 0), 0.6));
                                     p.setBrush(ring);
                                     p.drawEllipse(c, 5.0, 5.0);
                                     p.setBrush(QColor(20, 21, 24));
                                     p.drawEllipse(c, 3.9, 3.9);
                                     // Here disabled is tested first, so kDisabledLatched gets the
                                     // grey cross even though its ring is dark red.
                                     const QColor x = disabled(s)   ? QColor(80, 82, 86)
                                                      : s == kHover ? QColor(255, 230, 220)
                                                                    : QColor(214, 216, 220);
                                     p.setPen(QPen(x, 1.1, Qt::SolidLine, Qt::RoundCap));
                                     // Each arm reaches 1.9 from the centre. Pressed frames move
                                     // the cross 0.4 down and right.
                                     const double k = 1.9;
                                     const QPointF o =
                                         pressed(s) ? QPointF(0.4, 0.4) : QPointF(0, 0);
                                     p.drawLine(c + o + QPointF(-k, -k), c + o + QPointF(k, k));
                                     p.drawLine(c + o + QPointF(-k, k), c + o + QPointF(k, -k));
                                 },
                                 tone::socket);
                         }),
                   5});
    out.push_back({"minimiz.bmp",
                   strip({8, 8},
                         [&](int s) {
                             return supersample(
                                 {8, 8}, 4,
                                 [s](QPainter& p) {
                                     // Uses the same precedence as the close ring: hover, then
                                     // pressed, then disabled.
                                     const QColor dot = s == kHover   ? QColor(255, 210, 120)
                                                        : pressed(s)  ? QColor(130, 100, 50)
                                                        : disabled(s) ? QColor(60, 62, 66)
                                                                      : QColor(190, 194, 200);
                                     p.setPen(QPen(QColor(0, 0, 0), 0.5));
                                     p.setBrush(dot);
                                     p.drawEllipse(QPointF(4, 4.2), 2.2, 2.2);
                                 },
                                 tone::socket);
                         }),
                   5});

    // A single-frame 100 × 3 bar with rows running light to dark. Every fifth column (x % 5 == 4:
    // 4, 9, 14 and so on) is 26 darker in each channel, which marks notches.
    QImage bar(100, 3, QImage::Format_RGB32);
    for (int x = 0; x < 100; ++x) {
        const int notch = (x % 5 == 4) ? 26 : 0;
        bar.setPixel(x, 0, qRgb(226 - notch, 230 - notch, 234 - notch));
        bar.setPixel(x, 1, qRgb(198 - notch, 202 - notch, 208 - notch));
        bar.setPixel(x, 2, qRgb(150 - notch, 154 - notch, 160 - notch));
    }
    out.push_back({"progbar.bmp", bar, 1});
    return out;
}

}  // namespace art
