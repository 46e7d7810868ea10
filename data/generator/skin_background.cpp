// The 800 x 600 main window background: plates for every group of controls, wells exactly
// under the grids, edit boxes and chat, sockets under the image buttons, stencilled captions.
#include <QPainter>

#include "emblems.h"
#include "kit.h"
#include "layout.h"
#include "skin.h"

namespace art {
namespace {

using namespace layout;

// Faint ruling every `pitch` pixels, so an empty or shrunken grid still reads as rows.
void ruleRows(QPainter& p, const QRect& r, int pitch, const QColor& colour) {
    p.setPen(colour);
    for (int y = r.top() + pitch - 1; y <= r.bottom(); y += pitch)
        p.drawLine(r.left(), y, r.right(), y);
}

void rivetRow(QPainter& p, int x0, int x1, int y, int step) {
    for (int x = x0; x <= x1; x += step)
        screw(p, QPointF(x + 0.5, y + 0.5), 1.6, 45);
}

void slotPanel(QPainter& p, const QRect& plate, int slot, std::uint32_t seed) {
    raisedPlate(p, plate, seed, slot == 1 ? kTopScrews : kNoScrews);
    const QRect left = kGrids[2 * (slot - 1)], right = kGrids[2 * (slot - 1) + 1];
    const QRect grids = left.united(right);
    well(p, grids);
    ruleRows(p, grids, 16, QColor(24, 26, 29));
    // thin metal divider between the slot's two grids
    p.fillRect(
        QRect(left.right() + 1, grids.top(), right.left() - left.right() - 1, grids.height()),
        QColor(36, 39, 43));
    well(p, kSlotLabels[slot - 1], QColor(13, 14, 15));
    // the slot's number, dim, at the far left of the name field (names are right-aligned)
    stencil(p, kSlotLabels[slot - 1].adjusted(4, 0, 0, 0), QString("SLOT %1").arg(slot), 8,
            Qt::AlignLeft | Qt::AlignVCenter, QColor(150, 112, 52), 1.0);
}

}  // namespace

QImage makeBackground() {
    QImage bg = brushedMetal(QSize(800, 600), QColor(38, 41, 45), 11, 0.8);
    QPainter p(&bg);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // window edge, since the window has no frame of its own
    p.setPen(QColor(120, 126, 134));
    p.drawLine(0, 0, 799, 0);
    p.drawLine(0, 0, 0, 599);
    p.setPen(QColor(6, 6, 7));
    p.drawLine(0, 599, 799, 599);
    p.drawLine(799, 0, 799, 599);

    // game slots: slot 1 on the left, 2 to 4 down the centre column
    slotPanel(p, QRect(2, 8, 327, 293), 1, 101);
    slotPanel(p, QRect(333, 84, 323, 157), 2, 102);
    slotPanel(p, QRect(333, 250, 323, 158), 3, 103);
    slotPanel(p, QRect(333, 417, 323, 158), 4, 104);
    rivetRow(p, 346, 646, 245, 20);
    rivetRow(p, 346, 646, 412, 20);

    // chat: the view, the input bar, the colour swatch and the three send buttons
    raisedPlate(p, QRect(2, 304, 327, 294), 105, kNoScrews);
    well(p, kChatPanel);
    well(p, kEditChat, QColor(64, 64, 64));
    well(p, kShapeColor.adjusted(-1, -1, 1, 1), QColor(10, 10, 11));
    stencil(p, QRect(256, 580, 74, 11), "SEND TO", 9, Qt::AlignCenter);
    // a thin amber rule ties the caption to the buttons above it
    p.fillRect(QRect(259, 580, 6, 1), tone::amber);
    p.fillRect(QRect(321, 580, 6, 1), tone::amber);

    // logo dial, top centre
    raisedPlate(p, QRect(333, 2, 92, 79), 106, kAllScrews);
    p.setRenderHint(QPainter::Antialiasing, true);
    logoDial(p, QPointF(379, 41.5), 35, true);
    p.setRenderHint(QPainter::Antialiasing, false);

    // login box
    raisedPlate(p, QRect(428, 2, 228, 79), 107, kAllScrews);
    well(p, kEditNick, QColor(0, 0, 0));
    well(p, kEditPass, QColor(0, 0, 0));
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    stencil(p, QRect(432, kEditNick.top(), 37, 13), "LOGIN", 9, right);
    stencil(p, QRect(432, kEditPass.top(), 38, 13), "PASS", 9, right);
    stencil(p, QRect(474, 44, 70, 13), "LINK", 9, right, tone::cream);
    stencil(p, QRect(608, 65, 50, 11), "PAGER", 9, Qt::AlignCenter);

    // lobby users: the ruled column on the right edge
    raisedPlate(p, QRect(658, 1, 141, 598), 108, kNoScrews);
    well(p, kProgressBar, QColor(10, 10, 11));
    well(p, kUserGrid);
    {
        const QRect g = kUserGrid;
        ruleRows(p, g, 14, QColor(46, 49, 54));
        p.setPen(QColor(46, 49, 54));
        p.drawLine(g.left() + 99, g.top(), g.left() + 99, g.bottom());
        p.drawLine(g.left() + 131, g.top(), g.left() + 131, g.bottom());
    }
    stencil(p, QRect(704, 8, 62, 16), "PILOTS", 9, Qt::AlignCenter, tone::cream, 1.5);

    // footer name plate under the centre column
    raisedPlate(p, QRect(392, 580, 206, 16), 109, kNoScrews);
    screw(p, QPointF(398.5, 588), 2.4, 20);
    screw(p, QPointF(591.5, 588), 2.4, 140);
    stencil(p, QRect(404, 581, 182, 14), "HANGARNET  \u2022  FLIGHT LOBBY", 9, Qt::AlignCenter,
            tone::cream, 1.2);
    rivetRow(p, 708, 788, 589, 20);

    // sockets last: every image button sits in one, flat inside
    buttonSocket(p, QRect(769, 3, 28, 12));   // minimise and close
    buttonSocket(p, QRect(549, 40, 46, 21));  // connect and disconnect
    for (const Placed& b : kButtons) {
        const QString name = b.bitmap;
        if (name == "close.bmp" || name == "minimiz.bmp") continue;
        if (name == "connect.bmp" || (name == "disco.bmp" && b.rect.left() == 574)) continue;
        if (name == "OKL.bmp" || name == "VVS.bmp") continue;
        buttonSocket(p, name == "all.bmp" ? QRect(258, 562, 70, 16) : b.rect);
    }
    return bg;
}

}  // namespace art
