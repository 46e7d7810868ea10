/*
 * Shared painting helpers for the generated artwork. loadFonts registers DejaVu faces from fixed
 * paths and stores the two family names that font and serifFont read, so it has to run before any
 * text is drawn. brushedMetal builds a seeded noise texture that raisedPlate lays under a bevel
 * and optional screws; well, buttonSocket and stencil draw recesses and captions, each wrapping
 * its state changes in save and restore, and supersample renders small drawings large and scales
 * them down.
 */
#include "kit.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "rng.h"

namespace art {
namespace {

QString sansFamily, serifFamily;

// Exits with status 1 when the file cannot be loaded; otherwise returns the first family name the
// file registers.
QString addFont(const char* file) {
    const int id =
        QFontDatabase::addApplicationFont(QString("/usr/share/fonts/truetype/dejavu/") + file);
    if (id < 0) {
        std::fprintf(stderr, "font %s missing (install fonts-dejavu-core)\n", file);
        std::exit(1);
    }
    return QFontDatabase::applicationFontFamilies(id).front();
}

}  // namespace

void loadFonts() {
    // These faces are registered but their family names are not kept.
    addFont("DejaVuSansCondensed-Bold.ttf");
    addFont("DejaVuSansCondensed.ttf");
    sansFamily = addFont("DejaVuSans-Bold.ttf");
    addFont("DejaVuSerif-BoldItalic.ttf");
    serifFamily = addFont("DejaVuSerif-Italic.ttf");
}

QFont font(int pixelSize, bool bold, bool condensed) {
    QFont f(sansFamily);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    if (condensed) f.setStretch(QFont::SemiCondensed);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont serifFont(int pixelSize, bool bold, bool italic) {
    QFont f(serifFamily);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // Per-channel linear blend including alpha, rounded and clamped: (250,200,40) toward white at
    // 0.55 gives red 250 + 5 * 0.55 = 252.75, rounded to 253.
    auto m = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()),
                  m(a.alpha(), b.alpha()));
}

QImage brushedMetal(QSize size, const QColor& base, std::uint32_t seed, double grain) {
    QImage img(size, QImage::Format_RGB32);
    Rng rng(seed);
    const int w = size.width(), h = size.height();
    std::vector<double> row(w), smooth(w);
    double rowDrift = 0;
    for (int y = 0; y < h; ++y) {
        for (double& v : row)
            v = rng.signedUnit();
        // a long running mean along the row gives the brushed streaks
        const int span = 23;
        // The window of 2 * span + 1 = 47 samples wraps round the row, and indices like (i + w) %
        // w stay non-negative only while the width is at least span; the loop below slides it by
        // adding the entering sample and dropping the leaving one.
        double acc = 0;
        for (int i = -span; i <= span; ++i)
            acc += row[(i + w) % w];
        for (int x = 0; x < w; ++x) {
            smooth[x] = acc / (2 * span + 1);
            acc += row[(x + span + 1) % w] - row[(x - span + w) % w];
        }
        // Slow per-row drift, a low-pass of fresh noise, adds faint horizontal banding.
        rowDrift = rowDrift * 0.8 + rng.signedUnit() * 0.2;
        // Brightness factor runs from 1.05 on the top row to just above 0.95 on the bottom: base
        // 54 at the top with no grain becomes 57.
        const double fall = 1.0 + 0.10 * (0.5 - double(y) / h);
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double d = grain * (smooth[x] * 26 + rowDrift * 5 + rng.signedUnit() * 3.5);
            auto ch = [&](int c) { return std::clamp(int(std::lround(c * fall + d)), 0, 255); };
            line[x] = qRgb(ch(base.red()), ch(base.green()), ch(base.blue()));
        }
    }
    return img;
}

void raisedPlate(QPainter& p, const QRect& r, std::uint32_t seed, int screws) {
    p.save();
    // Antialiasing off keeps the one-pixel shadow and bevel lines crisp.
    p.setRenderHint(QPainter::Antialiasing, false);
    // soft drop shadow below and right
    for (int i = 3; i >= 1; --i)
        p.fillRect(r.translated(i, i), QColor(0, 0, 0, 40));
    // The three shadow fills stack at alpha 40, darkest nearest the plate; the metal then covers
    // their overlap, its grain fixed by the seed.
    p.drawImage(r.topLeft(), brushedMetal(r.size(), tone::metal, seed));
    // bevel: two lit lines top-left, two dark lines bottom-right
    const QColor lit1(150, 156, 164), lit2(104, 110, 117), dark1(14, 15, 17), dark2(30, 32, 35);
    // Lit lines stop one pixel short so the dark bottom and right lines own the corners.
    p.setPen(lit1);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(lit2);
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
    p.setPen(dark1);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.setPen(dark2);
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    p.restore();
    if (screws) {
        // Angles come from a generator derived from the plate seed, so the same plate always gets
        // the same slots.
        Rng rng(seed * 7 + 3);
        const double inset = 5.5;
        // right() and bottom() are the last pixel inside, hence the +1: a plate at x 0 of width
        // 100 puts its right screws at 94.5.
        const QPointF corners[] = {{r.left() + inset, r.top() + inset},
                                   {r.right() + 1 - inset, r.top() + inset},
                                   {r.left() + inset, r.bottom() + 1 - inset},
                                   {r.right() + 1 - inset, r.bottom() + 1 - inset}};
        // An angle is drawn for all four corners even when the mask skips some, so a screw's angle
        // does not depend on which others are present.
        for (int i = 0; i < 4; ++i) {
            const double angle = rng.unit() * 180;
            if (screws & (1 << i)) screw(p, corners[i], 2.6, angle);
        }
    }
}

void well(QPainter& p, const QRect& r, const QColor& fill) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, fill);
    // The lip lies one pixel outside r: dark top and left, lit bottom and right starting one pixel
    // in so the dark corner pixels remain.
    const QRect o = r.adjusted(-1, -1, 1, 1);
    p.setPen(QColor(4, 4, 5));
    p.drawLine(o.left(), o.top(), o.right(), o.top());
    p.drawLine(o.left(), o.top(), o.left(), o.bottom());
    p.setPen(QColor(128, 134, 142));
    p.drawLine(o.left() + 1, o.bottom(), o.right(), o.bottom());
    p.drawLine(o.right(), o.top() + 1, o.right(), o.bottom());
    // inner shadow under the top lip
    p.setPen(QColor(0, 0, 0, 120));
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.restore();
}

void screw(QPainter& p, QPointF c, double radius, double angleDeg) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    // An offset translucent disc is the shadow; the gradient centred up-left lights the head, and
    // the slot is a line through the centre at angleDeg reaching 0.8 radius each way.
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawEllipse(c + QPointF(0.6, 0.7), radius + 0.4, radius + 0.4);
    QRadialGradient g(c - QPointF(radius * 0.4, radius * 0.5), radius * 1.6);
    g.setColorAt(0, QColor(196, 200, 204));
    g.setColorAt(0.5, QColor(120, 125, 131));
    g.setColorAt(1, QColor(58, 61, 66));
    p.setBrush(g);
    p.setPen(QPen(QColor(24, 25, 28), 0.6));
    p.drawEllipse(c, radius, radius);
    const double a = angleDeg * M_PI / 180.0;
    const QPointF d(std::cos(a) * radius * 0.8, std::sin(a) * radius * 0.8);
    p.setPen(QPen(QColor(28, 29, 32), 0.9));
    p.drawLine(c - d, c + d);
    p.restore();
}

void stencil(QPainter& p, const QRect& r, const QString& text, int pixelSize, int flags,
             const QColor& colour, double spacing) {
    p.save();
    QFont f = font(pixelSize);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    p.setFont(f);
    // A translucent dark copy one pixel down and right goes first, the coloured text over it.
    p.setPen(QColor(0, 0, 0, 190));
    p.drawText(r.translated(1, 1), flags, text);
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

void buttonSocket(QPainter& p, const QRect& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect rim = area.adjusted(-2, -2, 2, 2);
    p.fillRect(rim.translated(1, 1), QColor(0, 0, 0, 90));
    p.setPen(QColor(22, 23, 26));
    p.drawRect(rim.adjusted(0, 0, -1, -1));
    p.setPen(QColor(168, 173, 180));
    p.drawLine(rim.left() + 1, rim.bottom(), rim.right(), rim.bottom());
    p.drawLine(rim.right(), rim.top() + 1, rim.right(), rim.bottom());
    p.setPen(QColor(8, 8, 9));
    p.drawRect(area.adjusted(-1, -1, 0, 0));
    // The area is filled last so the flat socket tone is exact over the outlines drawn before.
    p.fillRect(area, tone::socket);
    p.restore();
}

QImage supersample(QSize size, int factor, const std::function<void(QPainter&)>& draw,
                   const QColor& background) {
    QImage big(size * factor, QImage::Format_ARGB32_Premultiplied);
    big.fill(background);
    {
        // The painter lives in this block so it ends before the image is scaled; drawing is in
        // final units, so size 20 x 20 at factor 4 paints on 80 x 80.
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.scale(factor, factor);
        draw(p);
    }
    return big.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace art
