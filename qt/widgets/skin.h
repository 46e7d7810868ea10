#pragma once
// The skin: the bitmaps the main window and its controls draw, loaded once from the program's
// skin folder, and the fonts and colours of the window's controls.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>

#include <array>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "core/lobby/tiled_background.h"
#include "core/wire/colour.h"

class QPainter;

namespace hangarnet {

// A colour value 0x00BBGGRR as the widgets take it.
QColor ToQColor(Colour colour);
Colour FromQColor(const QColor& colour);

// The window's default font (MS Sans Serif 8 point, 11 pixels) and the grids' Times New Roman,
// each with the stand-ins a Linux desktop has.
QFont SansFont(int pixel_size, bool bold = false);
QFont SerifFont(int pixel_size, bool bold, bool italic);

// Paints into one cell the part of a bitmap repeated over a client area from its top-left
// corner.
void PaintTiled(QPainter& painter, const QPixmap& bitmap, int client_width, int client_height,
                const PixelRect& cell);

// A picture file of the given format ("bmp", "png") read by that format's reader alone: asking
// Qt to guess would load every image plugin at start to ask each whether it knows the file. A
// file of another kind under the name still loads, by its content; a null image when none can.
QImage ReadPicture(const QString& path, const char* format);

class Skin {
  public:
    explicit Skin(const std::filesystem::path& folder);
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    // The window's background, 800 x 600 (null when missing); the first call waits for it.
    const QPixmap& Background() const;

    // A bitmap of the folder by its file name ("bg.bmp"); a null pixmap when it is missing.
    QPixmap Bitmap(const std::string& name) const;
    // The same, remembering a missing file.
    QPixmap Load(const std::string& name);

    std::array<QPixmap, 4> slot_rows;  // strips 0..3 of the slot grids, 157 x 16
    QPixmap user_row;                  // the user list's row, 132 x 14
    std::array<QPixmap, 20> ranks;     // rank icons, 33 x 13, transparent where fuchsia
    std::array<QPixmap, 8> quick;      // glyphs of the quick smiley buttons, tags 1..7
    QPixmap progress;                  // the position bar's piece

    // Files the folder lacked; the window draws without them.
    const std::vector<std::string>& Missing() const;

  private:
    static constexpr char kBackgroundFile[] = "bg.bmp";
    QString Path(const std::string& name) const;

    std::filesystem::path folder_;
    mutable std::future<QImage> background_image_;
    mutable QPixmap background_;
    mutable std::vector<std::string> missing_;
};

}  // namespace hangarnet
