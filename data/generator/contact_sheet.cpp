/*
 * Renders one large review image of the generated artwork. contactSheet drives a Flow, which lays
 * pictures left to right with a label under each, wraps rows and starts headed sections on a fixed
 * 1660x3800 canvas. The result is then cropped to the height actually used. The pictures come
 * straight from Artwork or from helpers that compose them: a mock-up of the main window built from
 * the layout rectangles and the button and list strips, the smiley picker, a waveform per sound,
 * and each desktop icon on a dark and a light panel. Strips are cut into frames by dividing their
 * width evenly by the frame count.
 */
#include "contact_sheet.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "kit.h"
#include "layout.h"

namespace art {
namespace {

// Places pictures left to right, wrapping at the sheet's width.
class Flow {
  public:
    // Keeps the painter by reference, so the painter must outlive the Flow. The cursor starts at
    // the top-left margin with an empty row.
    Flow(QPainter& p, int width) : p_(p), width_(width) {}

    // Closes the current row first, so a heading always starts at the left margin below the
    // tallest picture placed so far. It leaves 10 pixels above the 22-pixel text box and moves y_
    // 28 below it.
    void heading(const QString& text) {
        newline();
        y_ += 10;
        p_.setFont(font(16, true, false));
        p_.setPen(tone::amber);
        p_.drawText(QRect(margin, y_, width_, 22), Qt::AlignLeft | Qt::AlignVCenter, text);
        y_ += 28;
    }

    // Each cell is at least 90 pixels wide. For example, a 16-pixel icon at scale 1 still advances
    // x_ by 90 + 16 = 106. A picture wraps only when its cell would cross the right margin. A
    // newline at the start of an empty row does not move y_.
    void place(const QImage& img, const QString& label, int scale = 1) {
        const QSize s = img.size() * scale;
        const int w = std::max(s.width(), 90);
        if (x_ + w > width_ - margin) newline();
        // Smoothing is turned off so that enlarged pixel art keeps hard pixel edges.
        p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p_.drawImage(QRect(QPoint(x_, y_), s), img);
        p_.setFont(font(11, false, false));
        p_.setPen(QColor(200, 200, 200));
        // The label sits 2 pixels under the picture in a 14-pixel box; rowH_ reserves 22 pixels
        // below the picture for it.
        p_.drawText(QRect(x_, y_ + s.height() + 2, w + 40, 14), Qt::AlignLeft, label);
        x_ += w + 16;
        rowH_ = std::max(rowH_, s.height() + 22);
    }

    // Moves down by the row's tallest picture plus label and an 8-pixel gap. An empty row (rowH_
    // 0) leaves y_ where it is, so consecutive calls add no space.
    void newline() {
        if (rowH_ > 0) y_ += rowH_ + 8;
        x_ = margin;
        rowH_ = 0;
    }

    // Bottom edge including a row that is still open, which is what the final crop needs.
    int bottom() const { return y_ + rowH_; }

  private:
    static constexpr int margin = 16;
    QPainter& p_;
    int width_;
    int x_ = margin, y_ = margin, rowH_ = 0;
};

// Returns the image of the first strip whose name matches.
const QImage& find(const std::vector<Strip>& list, const QString& name) {
    return std::find_if(list.begin(), list.end(), [&](const Strip& s) { return s.name == name; })
        ->image;
}

// Frames sit side by side, each image width / frames wide. For example, an 18-frame strip 288
// pixels wide gives 16-pixel frames, and frame 3 starts at x 48. Integer division drops any
// leftover columns.
QImage frameOf(const Strip& s, int i) {
    const int w = s.image.width() / s.frames;
    return s.image.copy(w * i, 0, w, s.image.height());
}

QImage frameOf(const std::vector<Strip>& list, const QString& name, int frames, int i) {
    return frameOf(Strip{name, find(list, name), frames}, i);
}

// The main window as the program will paint it, with a few users seated.
QImage mockup(const Artwork& a) {
    using namespace layout;
    // Painting starts on a copy of the background, so Artwork's own image stays unchanged.
    QImage img = a.background.copy();
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Placed& b : kButtons) {
        const QString name = b.bitmap;
        // Each button shows frame 0, except for two buttons picked by bitmap name and left edge.
        // The disco button at x 574 shows frame 2 and the green button at x 10 shows frame 4.
        // These are disabled and hover in the frame order listed in the sheet's button heading.
        const bool discoIdle = name == "disco.bmp" && b.rect.left() == 574;
        const Strip* s = nullptr;
        // If several strips share a name, the last one wins.
        for (const Strip& st : a.buttons)
            if (st.name == name) s = &st;
        p.drawImage(b.rect.topLeft(),
                    frameOf(*s, discoIdle                                      ? 2
                                : (name == "green.bmp" && b.rect.left() == 10) ? 4
                                                                               : 0));
    }
    // The four row backgrounds of slotrows.bmp are cut once and then chosen per row below.
    const QImage rows[4] = {
        frameOf(a.lists, "slotrows.bmp", 4, 0), frameOf(a.lists, "slotrows.bmp", 4, 1),
        frameOf(a.lists, "slotrows.bmp", 4, 2), frameOf(a.lists, "slotrows.bmp", 4, 3)};
    QFont gridFont = serifFont(13, true, true);
    QFont plain = font(11, false, false);
    struct Seat {
        int grid, row;
        const char* nick;
        int icon, figure;
    };
    // Each demo seat gives a grid index, a row, a nickname, a rank icon index into ranks.bmp, and
    // a number that is drawn after the name only when it is non-zero.
    const Seat seats[] = {{0, 0, "Falke", 7, 3},    {1, 0, "Sokol", 15, 5},  {0, 2, "Adler", 4, 0},
                          {1, 1, "Yastreb", 12, 1}, {1, 4, "Berkut", 16, 0}, {2, 0, "Kondor", 9, 2},
                          {3, 1, "Orel", 13, 0},    {4, 1, "Sperber", 2, 0}};
    for (int g = 0; g < 8; ++g) {
        const QRect gr = kGrids[g];
        // Grid rows are 16 pixels high, so a grid's height sets its row count.
        const int n = gr.height() / 16;
        for (int r = 0; r < n; ++r) {
            const Seat* seat = nullptr;
            for (const Seat& s : seats)
                if (s.grid == g && s.row == r) seat = &s;
            QColor text = seat && seat->icon >= 10 ? QColor(255, 0, 0) : QColor(144, 144, 255);
            int strip = 3;
            // Row 0 uses strip 0 when empty, strip 1 for an icon below 10 (with blue text) and
            // strip 2 otherwise; all other rows use strip 3. Icons from 10 up give red text, and
            // lower ones give light blue text off row 0. For example, Berkut in grid 1, row 4,
            // with icon 16 gets strip 3 and red text.
            if (r == 0) strip = !seat ? 0 : seat->icon < 10 ? 1 : 2;
            if (r == 0 && seat && seat->icon < 10) text = QColor(0, 0, 255);
            const QPoint at(gr.left(), gr.top() + 16 * r);
            p.drawImage(at, rows[strip]);
            if (r > 0) {
                p.setFont(plain);
                p.setPen(QColor(128, 128, 128));
                p.drawText(QRect(at.x() + 1, at.y(), 16, 16), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::number(r + 1 + (g % 2 ? n : 0)) + ".");
            }
            if (!seat) continue;
            p.setFont(gridFont);
            p.setPen(text);
            p.drawText(QRect(at.x() + 17, at.y(), 82, 16), Qt::AlignLeft | Qt::AlignVCenter,
                       seat->nick);
            if (seat->figure)
                p.drawText(QRect(at.x() + 100, at.y(), 24, 16), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::number(seat->figure));
            // The icon is converted to ARGB32 so that the key colour below can be made
            // transparent.
            QImage icon = frameOf(a.lists, "ranks.bmp", 18, seat->icon);
            icon = icon.convertToFormat(QImage::Format_ARGB32);
            // Every pixel exactly equal to 0xffff00ff is set to 0, which is fully transparent,
            // before the icon is drawn.
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x)
                    if (icon.pixel(x, y) == 0xffff00ff) icon.setPixel(x, y, 0);
            p.drawImage(at.x() + 124, at.y() + 1, icon);
        }
    }
    p.setFont(plain);
    p.setPen(QColor(128, 128, 128));
    // Captions for the four slot labels; the third slot is left blank.
    const char* names[] = {"Coop: Kuban spring", "Dogfight 16", "", "Coop: Night raid"};
    for (int s = 0; s < 4; ++s)
        p.drawText(kSlotLabels[s], Qt::AlignRight | Qt::AlignVCenter, names[s]);
    QFont bold = font(11, true, false);
    p.setFont(bold);
    p.setPen(QColor(192, 192, 192));
    p.drawText(kEditNick.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "Falke");
    p.drawText(kEditPass.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "******");
    // chat
    p.fillRect(kChatPanel, Qt::black);
    p.fillRect(kSmileyStrip, Qt::black);
    // The quick glyphs are 16x15 cells in one row. The first is drawn 64 pixels in and the next
    // six at 24-pixel steps.
    p.drawImage(kSmileyStrip.left() + 64 - 0, kSmileyStrip.top() + 1,
                a.quickGlyphs.copy(0, 0, 16, 15));
    for (int i = 1; i < 7; ++i)
        p.drawImage(kSmileyStrip.left() + 64 + 24 * i, kSmileyStrip.top() + 1,
                    a.quickGlyphs.copy(16 * i, 0, 16, 15));
    p.setFont(plain);
    p.setPen(Qt::white);
    p.drawText(QRect(kSmileyStrip.left() + 243, kSmileyStrip.top(), 49, 16), Qt::AlignCenter,
               "More...");
    p.drawImage(kChatPanel.left() + 4, kChatPanel.top() + 24, a.logo);
    p.setFont(bold);
    p.setPen(QColor(255, 255, 0));
    p.drawText(QPoint(kChatPanel.left() + 4, kChatPanel.top() + 100),
               "Falke, welcome to the Hangarnet");
    p.setPen(Qt::white);
    p.drawText(QPoint(kChatPanel.left() + 4, kChatPanel.top() + 118), "Sokol:");
    p.setPen(QColor(120, 220, 255));
    p.drawText(QPoint(kChatPanel.left() + 44, kChatPanel.top() + 118), "see you over Kuban");
    // Frame 0 of smiley 18 is drawn next to the chat line; a.smileys needs at least 19 entries
    // here and 23 for the picker.
    p.drawImage(kChatPanel.left() + 160, kChatPanel.top() + 106, a.smileys[18].anim.frames[0]);
    p.setPen(QColor(255, 255, 255));
    p.fillRect(kEditChat, QColor(64, 64, 64));
    p.setPen(QColor(120, 220, 255));
    p.setFont(plain);
    p.drawText(kEditChat.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               "on my way :beer:");
    p.setPen(QColor(128, 128, 128));
    p.setBrush(QColor(120, 220, 255));
    // Colour sample with a grey outline and a light-blue fill. The rectangle is shrunk by one so
    // the outline stays inside kShapeColor.
    p.drawRect(kShapeColor.adjusted(0, 0, -1, -1));
    // users
    const QImage userRow = find(a.lists, "userrow.bmp");
    const char* users[][2] = {{"Falke", "S"},  {"Sokol", "SH"},  {"Adler", "S"}, {"Yastreb", "S"},
                              {"Berkut", "S"}, {"Kondor", "GH"}, {"Orel", "-"},  {"Sperber", "A"}};
    // User rows are 14 pixels high, and the last row is clipped to the grid's bottom. For example,
    // a 100-pixel grid gives rows 0 to 7, with row 7 only 2 pixels tall. Only the first eight rows
    // get a name.
    for (int r = 0; r * 14 < kUserGrid.height(); ++r) {
        const QRect row(kUserGrid.left(), kUserGrid.top() + r * 14, 132, 14);
        p.drawImage(row.topLeft(),
                    userRow.copy(0, 0, 132, std::min(14, kUserGrid.bottom() + 1 - row.top())));
        if (r < 8) {
            p.setPen(QColor(220, 220, 220));
            p.drawText(row.adjusted(2, 0, -30, 0), Qt::AlignLeft | Qt::AlignVCenter, users[r][0]);
            // Only the status GH is drawn in green.
            p.setPen(QString(users[r][1]) == "GH" ? QColor(0, 128, 0) : QColor(220, 220, 220));
            p.drawText(row.adjusted(102, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, users[r][1]);
        }
    }
    const QImage bar = find(a.buttons, "progbar.bmp");
    p.drawImage(kProgressBar.topLeft(), bar);
    // Draws the bar and then a 33-pixel-wide slice of it 100 pixels to the right.
    p.drawImage(kProgressBar.topLeft() + QPoint(100, 0), bar.copy(0, 0, 33, 3));
    p.setFont(serifFont(16, false, true));
    p.setPen(QColor(0x90, 0x90, 0x90));
    p.drawText(kLabelVer.adjusted(0, 0, 40, 0), Qt::AlignLeft | Qt::AlignVCenter,
               "Hangarnet 0.051");
    return img;
}

// The smiley picker window with the first frame of every picture.
QImage picker(const Artwork& a) {
    struct Pos {
        int x, y;
    };
    // Fixed positions of the 23 smileys, indexed in the same order as a.smileys.
    const Pos pos[23] = {{128, 8}, {56, 8},    {144, 72}, {8, 32},   {64, 128}, {8, 128},
                         {80, 80}, {144, 112}, {80, 8},   {8, 56},   {88, 32},  {32, 56},
                         {32, 32}, {120, 32},  {8, 96},   {144, 32}, {104, 8},  {64, 32},
                         {8, 8},   {40, 88},   {64, 56},  {32, 128}, {32, 8}};
    // The window is filled with the same mid grey that the sheet puts behind transparent smiley
    // frames.
    QImage img(221, 182, QImage::Format_RGB32);
    img.fill(QColor(0x55, 0x55, 0x55));
    QPainter p(&img);
    for (int i = 0; i < 23; ++i)
        p.drawImage(pos[i].x, pos[i].y, a.smileys[i].anim.frames[0]);
    p.setFont(font(11, true, false));
    p.setPen(Qt::white);
    p.drawText(QRect(1, 157, 220, 22), Qt::AlignCenter, "Close");
    return img;
}

// Draws a sound as 300 columns around the centre line at y 35, with 33 pixels per unit of
// amplitude. Each column covers its share of the samples; for example, 3000 samples give 10 per
// column.
QImage wave(const Sound& s) {
    QImage img(300, 70, QImage::Format_RGB32);
    img.fill(QColor(10, 12, 14));
    QPainter p(&img);
    p.setPen(QColor(40, 44, 48));
    p.drawLine(0, 35, 299, 35);
    p.setPen(QColor(120, 230, 140));
    const size_t n = s.samples.size();
    for (int x = 0; x < 300; ++x) {
        // b is at least a + 1, so a column reads one sample even when there are fewer samples than
        // columns; the i < n check keeps that from running past the end.
        const size_t a = n * x / 300, b = std::max(a + 1, n * (x + 1) / 300);
        // lo and hi start at 0, so every column's line touches the centre line.
        double lo = 0, hi = 0;
        for (size_t i = a; i < b && i < n; ++i) {
            lo = std::min(lo, s.samples[i]);
            hi = std::max(hi, s.samples[i]);
        }
        p.drawLine(x, 35 - int(hi * 33), x, 35 - int(lo * 33));
    }
    return img;
}

// The icon on the two backgrounds a desktop may put it on, side by side, enlarged by `scale`.
QImage iconOnPanels(const QImage& icon, int scale) {
    // The panel holds two scaled icons, each with pad on both sides; the left half is dark and the
    // right half light. For example, a 16-pixel icon at scale 4 gives 64-pixel icons, a pad of 16
    // and a 192x96 panel.
    const QSize s = icon.size() * scale;
    const int pad = 4 * scale;
    QImage panel(2 * s.width() + 4 * pad, s.height() + 2 * pad, QImage::Format_RGB32);
    QPainter p(&panel);
    p.fillRect(QRect(0, 0, panel.width() / 2, panel.height()), QColor(48, 50, 54));
    p.fillRect(QRect(panel.width() / 2, 0, panel.width() / 2, panel.height()),
               QColor(236, 236, 232));
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(QPoint(pad, pad), s), icon);
    p.drawImage(QRect(QPoint(panel.width() / 2 + pad, pad), s), icon);
    return panel;
}

}  // namespace

QImage contactSheet(const Artwork& a) {
    const int width = 1660;
    // A fixed, tall canvas; the final copy keeps only the height Flow used plus a 16-pixel margin.
    QImage sheet(width, 3800, QImage::Format_RGB32);
    sheet.fill(QColor(28, 29, 31));
    int used = 0;
    {
        // The painter lives in its own scope, so it has finished with sheet before the copy is
        // taken.
        QPainter p(&sheet);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        Flow flow(p, width);
        flow.heading("Main window mock-up (strips over their controls) and bg.bmp");
        flow.place(mockup(a), "mock-up");
        flow.place(a.background, "bg.bmp 800x600");
        flow.heading(
            "Button strips, x4 (frames: normal, pressed, disabled, disabled+latched, hover)");
        for (const Strip& s : a.buttons)
            flow.place(s.image,
                       QString("%1 %2x%3").arg(s.name).arg(s.image.width()).arg(s.image.height()),
                       s.name == "progbar.bmp" ? 3 : 4);
        flow.heading("Image lists x2, user row and quick glyphs x4");
        for (const Strip& s : a.lists)
            flow.place(s.image,
                       QString("%1 %2x%3, %4 images")
                           .arg(s.name)
                           .arg(s.image.width())
                           .arg(s.image.height())
                           .arg(s.frames),
                       s.name == "userrow.bmp" ? 4 : 2);
        flow.place(a.quickGlyphs, "quick.bmp 7 x 16x15", 4);
        flow.heading("Smileys, every frame x3 (transparent shown as the picker grey)");
        for (const Smiley& s : a.smileys) {
            const QImage& f0 = s.anim.frames.front();
            // Each smiley becomes one strip of all its frames, with a 2-pixel gap after each and
            // grey behind each frame. rp.end() finishes painting before the row is placed. Each
            // frame is assumed to be the size of the first.
            QImage row(f0.width() * int(s.anim.frames.size()) + 2 * int(s.anim.frames.size()),
                       f0.height(), QImage::Format_RGB32);
            row.fill(QColor(28, 29, 31));
            QPainter rp(&row);
            for (size_t i = 0; i < s.anim.frames.size(); ++i) {
                rp.fillRect(QRect(int(i) * (f0.width() + 2), 0, f0.width(), f0.height()),
                            QColor(0x55, 0x55, 0x55));
                rp.drawImage(int(i) * (f0.width() + 2), 0, s.anim.frames[i]);
            }
            rp.end();
            flow.place(row, QString("%1 %2x%3").arg(s.file).arg(f0.width()).arg(f0.height()), 3);
        }
        flow.heading("Picker window x2, logo.jpg, icon");
        flow.place(picker(a), "picker 221x182", 2);
        flow.place(a.logo, "logo.jpg 280x60", 2);
        flow.place(a.icon, "hangarnet.png 128x128");
        flow.heading(
            "Desktop icons: actual size, then x4 up to 64 px, on a dark and a light panel");
        // Every icon size is shown first at actual size with no label; then the sizes up to 64 are
        // shown again enlarged 4 times.
        for (const SizedIcon& icon : a.appIcons)
            flow.place(iconOnPanels(icon.image, 1), "");
        for (const SizedIcon& icon : a.appIcons)
            if (icon.size <= 64)
                flow.place(iconOnPanels(icon.image, 4), QString("%1x%1 x4").arg(icon.size));
        flow.heading("Sounds");
        for (const Sound& s : a.sounds)
            flow.place(wave(s), QString("%1  %2 s")
                                    .arg(s.file)
                                    .arg(double(s.samples.size()) / kSampleRate, 0, 'f', 2));
        // Closing the last row makes bottom() include it.
        flow.newline();
        used = flow.bottom() + 16;
    }
    return sheet.copy(0, 0, width, used);
}

}  // namespace art
