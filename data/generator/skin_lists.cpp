// The window's image lists: slot row strips, rank badges and the user row strip.
#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "emblems.h"
#include "kit.h"
#include "skin.h"

namespace art {
namespace {

// Opaque magenta, written wherever a badge pixel lies outside the board's silhouette.
constexpr QRgb kTransparent = 0xffff00ff;  // clFuchsia: left out when a badge is drawn

// A 157 × 16 light row: a vertical gradient, a bright top line, and darker bottom and right edges.
QImage lightBar() {
    QImage bar(157, 16, QImage::Format_RGB32);
    QPainter p(&bar);
    QLinearGradient g(0, 0, 0, 16);
    g.setColorAt(0, QColor(214, 217, 221));
    g.setColorAt(0.5, QColor(190, 194, 199));
    g.setColorAt(1, QColor(160, 164, 170));
    p.fillRect(bar.rect(), g);
    p.setPen(QColor(236, 238, 240));
    p.drawLine(0, 0, 156, 0);
    p.setPen(QColor(110, 114, 120));
    p.drawLine(0, 15, 156, 15);
    p.setPen(QColor(140, 144, 150));
    p.drawLine(156, 0, 156, 15);
    return bar;
}

// The dark row has the same 157 × 16 size, with a lighter outline all round.
QImage darkBar() {
    QImage bar(157, 16, QImage::Format_RGB32);
    QPainter p(&bar);
    QLinearGradient g(0, 0, 0, 16);
    g.setColorAt(0, QColor(48, 51, 55));
    g.setColorAt(1, QColor(34, 36, 39));
    p.fillRect(bar.rect(), g);
    p.setPen(QColor(84, 89, 96));
    p.drawRect(0, 0, 156, 15);
    return bar;
}

// The emblem is drawn in the leftmost 16 × 16 square of a light row, and the rest of the row is
// left as it was.
QImage emblemBar(bool star) {
    QImage bar = lightBar();
    QImage mark = supersample({16, 16}, 4, [star](QPainter& p) {
        if (star)
            starEmblem(p, QPointF(8, 8.3), 6.9);
        else
            crossEmblem(p, QPointF(8.5, 7.5), 13);
    });
    QPainter p(&bar);
    p.drawImage(0, 0, mark);
    return bar;
}

// Insignia of one rank: bars, pips and braid on a shoulder board.
struct Rank {
    int bars = 0;  // narrow stripes across the board
    int pips = 0;  // small stars
    // Adds a zigzag of short strokes along the top and bottom edges of the board.
    bool braid = false;
    // Gives a gold board. On the blue side it also colours the pips dark red.
    bool gold = false;
};

// A square pip is a diamond whose corners lie r from the centre. Otherwise a five-pointed star is
// drawn with 10 points that alternate between r and 0.45 r, starting straight up at −π/2.
void drawPip(QPainter& p, QPointF c, double r, const QColor& colour, bool square) {
    if (square) {
        QPolygonF d;
        d << c + QPointF(0, -r) << c + QPointF(r, 0) << c + QPointF(0, r) << c + QPointF(-r, 0);
        p.setBrush(colour);
        p.setPen(QPen(QColor(20, 20, 20), 0.35));
        p.drawPolygon(d);
        return;
    }
    QPolygonF s;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
        s << c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
    }
    p.setBrush(colour);
    p.setPen(QPen(QColor(20, 20, 20), 0.3));
    p.drawPolygon(s);
}

QImage badge(const Rank& rank, bool red) {
    QPolygonF outline;
    outline << QPointF(3, 1) << QPointF(26, 1) << QPointF(32, 6.5) << QPointF(26, 12)
            << QPointF(3, 12) << QPointF(1, 10) << QPointF(1, 3);
    // Gold overrides the red side's khaki, and khaki overrides blue-grey.
    const QColor board = rank.gold ? QColor(196, 156, 64)
                         : red     ? QColor(104, 98, 70)
                                   : QColor(88, 100, 116);
    const QColor piping = red ? QColor(214, 36, 30) : QColor(200, 206, 214);
    const QColor metal = rank.gold || red ? QColor(236, 196, 90) : QColor(222, 226, 232);
    QImage art = supersample({33, 13}, 4, [&](QPainter& p) {
        QLinearGradient g(0, 1, 0, 12);
        g.setColorAt(0, mix(board, Qt::white, 0.25));
        g.setColorAt(1, mix(board, Qt::black, 0.3));
        p.setPen(QPen(piping, 1.1));
        p.setBrush(g);
        p.drawPolygon(outline);
        if (rank.braid) {
            QPen zig(rank.gold ? QColor(120, 80, 20) : metal, 0.8);
            p.setPen(zig);
            for (double x = 3; x < 25; x += 2.0) {
                p.drawLine(QPointF(x, 2.4), QPointF(x + 1, 4.0));
                p.drawLine(QPointF(x, 10.6), QPointF(x + 1, 9.0));
            }
        }
        p.setPen(Qt::NoPen);
        for (int i = 0; i < rank.bars; ++i) {
            p.setBrush(metal);
            p.drawRect(QRectF(5 + i * 3.2, 2.2, 1.7, 8.6));
        }
        // The pips start after the bars and stop near x = 23.5, with steps of at most 6. With 0
        // bars and 3 pips: start 8, step min(6, 7.75) = 6, so pips sit at 8, 14 and 20. With 1 bar
        // and 3 pips: start 11.7, step 5.9, so pips sit at 11.7, 17.6 and 23.5.
        const double startX = 6 + rank.bars * 3.2 + (rank.bars ? 2.5 : 2);
        const double step = rank.pips > 1 ? std::min(6.0, (23.5 - startX) / (rank.pips - 1)) : 0.0;
        for (int i = 0; i < rank.pips; ++i)
            drawPip(p, QPointF(startX + i * step, 6.5), 2.9,
                    rank.gold && !red ? QColor(140, 20, 20) : metal, !red);
        // the board's button near the point
        p.setBrush(mix(metal, Qt::black, 0.2));
        p.setPen(QPen(QColor(30, 30, 30), 0.4));
        p.drawEllipse(QPointF(27.6, 6.5), 1.5, 1.5);
    });
    // silhouette without soft edges, so the key colour never bleeds into the picture
    QImage mask(33, 13, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter p(&mask);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Shifted by half a pixel so the aliased fill lines up with the pixel grid of the soft
        // drawing.
        p.drawPolygon(outline.translated(-0.5, -0.5));
    }
    QImage out(33, 13, QImage::Format_RGB32);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 33; ++x) {
            if (qRed(mask.pixel(x, y)) < 128) {
                out.setPixel(x, y, kTransparent);
                continue;
            }
            const QRgb a = art.pixel(x, y);
            const int alpha = qAlpha(a);
            // Pixels are treated as premultiplied and unpremultiplied before blending over the
            // piping colour by their alpha; alpha 0 gives plain piping. For example, alpha 128
            // with red 200 over piping red 214 gives (200·128 + 214·127) / 255 = 206.
            const QRgb s = alpha ? qUnpremultiply(a) : piping.rgb();
            auto ch = [&](int c, int b) { return (c * alpha + b * (255 - alpha)) / 255; };
            out.setPixel(x, y,
                         qRgb(ch(qRed(s), piping.red()), ch(qGreen(s), piping.green()),
                              ch(qBlue(s), piping.blue())));
        }
    return out;
}

}  // namespace

std::vector<Strip> makeImageLists() {
    std::vector<Strip> out;
    {
        // Four 157-wide frames at x = 0, 157, 314 and 471: light, cross emblem, star emblem, dark.
        QImage rows(157 * 4, 16, QImage::Format_RGB32);
        QPainter p(&rows);
        p.drawImage(0, 0, lightBar());
        p.drawImage(157, 0, emblemBar(false));
        p.drawImage(314, 0, emblemBar(true));
        p.drawImage(471, 0, darkBar());
        out.push_back({"slotrows.bmp", rows, 4});
    }
    {
        // Frames 0–9 are the blue ranks and 10–17 the red ones, each 33 wide, for 594 pixels in
        // all.
        const Rank blue[10] = {{0, 0, false, false}, {1, 0, false, false}, {2, 0, false, false},
                               {3, 0, false, false}, {0, 1, false, false}, {0, 2, false, false},
                               {0, 3, false, false}, {0, 1, true, false},  {0, 2, true, false},
                               {0, 3, true, true}};
        const Rank red[8] = {{0, 0, false, false}, {1, 0, false, false}, {2, 0, false, false},
                             {0, 1, false, false}, {0, 2, false, false}, {0, 3, false, false},
                             {1, 3, false, false}, {0, 3, true, true}};
        QImage ranks(33 * 18, 13, QImage::Format_RGB32);
        QPainter p(&ranks);
        for (int i = 0; i < 10; ++i)
            p.drawImage(33 * i, 0, badge(blue[i], false));
        for (int i = 0; i < 8; ++i)
            p.drawImage(33 * (10 + i), 0, badge(red[i], true));
        out.push_back({"ranks.bmp", ranks, 18});
    }
    {
        // The row's separators at x = 99 and 131, and its 14-pixel height, match the lines and row
        // ruling drawn in the background's user grid.
        QImage row(132, 14, QImage::Format_RGB32);
        QPainter p(&row);
        QLinearGradient g(0, 0, 0, 14);
        g.setColorAt(0, QColor(18, 19, 21));
        g.setColorAt(1, QColor(9, 10, 11));
        p.fillRect(row.rect(), g);
        p.setPen(QColor(120, 126, 134));
        p.drawLine(0, 13, 131, 13);
        p.drawLine(99, 0, 99, 13);
        p.drawLine(131, 0, 131, 13);
        out.push_back({"userrow.bmp", row, 1});
    }
    return out;
}

}  // namespace art
