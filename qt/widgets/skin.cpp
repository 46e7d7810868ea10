// Loading the skin and the fonts the controls use.

#include "qt/widgets/skin.h"

#include <QBitmap>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <system_error>

namespace hangarnet {

QColor ToQColor(Colour colour) {
    // Colour keeps red in the low byte; RedOf, GreenOf and BlueOf take out each channel.
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

Colour FromQColor(const QColor& colour) {
    // For example, red 1, green 2 and blue 3 pack to 0x030201; the alpha channel is dropped.
    return static_cast<Colour>(colour.red()) | static_cast<Colour>(colour.green()) << 8 |
           static_cast<Colour>(colour.blue()) << 16;
}

QFont SansFont(int pixel_size, bool bold) {
    QFont font;
    font.setFamilies(
        {"MS Sans Serif", "Liberation Sans Narrow", "DejaVu Sans Condensed", "DejaVu Sans"});
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    font.setStretch(QFont::SemiCondensed);  // the stand-ins run wider than the originals
    return font;
}

QFont SerifFont(int pixel_size, bool bold, bool italic) {
    QFont font;
    font.setFamilies(
        {"Times New Roman", "Liberation Serif", "DejaVu Serif Condensed", "DejaVu Serif"});
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

void PaintTiled(QPainter& painter, const QPixmap& bitmap, int client_width, int client_height,
                const PixelRect& cell) {
    // A missing bitmap paints nothing, leaving what was drawn below.
    if (bitmap.isNull()) return;
    for (const TileCopy& copy :
         TiledBackground(bitmap.width(), bitmap.height(), client_width, client_height, cell)) {
        painter.drawPixmap(
            QRect(copy.target.x, copy.target.y, copy.target.width, copy.target.height), bitmap,
            QRect(copy.source.x, copy.source.y, copy.source.width, copy.source.height));
    }
}

QImage ReadPicture(const QString& path, const char* format) {
    QImageReader reader(path, format);
    // Only the named format's reader is tried first.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // On failure, QImage reads the file again and picks its format by content, so a misnamed file
    // still loads.
    if (image.isNull()) image = QImage(path);
    return image;
}

namespace {

// Image i of a list stored side by side; a picture the list does not hold is blank.
QPixmap ListImage(const QPixmap& list, int index, QSize size) {
    // Images sit left to right, each as wide as size. For example, index 3 at width 157 needs a
    // list 628 pixels wide; otherwise a transparent blank of that size comes back.
    if (list.isNull() || (index + 1) * size.width() > list.width()) {
        QPixmap blank(size);
        blank.fill(Qt::transparent);
        return blank;
    }
    return list.copy(QRect(QPoint(index * size.width(), 0), size));
}

QPixmap WithoutFuchsia(const QPixmap& picture) {
    QPixmap result = picture;
    // Pixels of exactly 255, 0, 255 become transparent and the rest stay as they are.
    result.setMask(QBitmap::fromImage(
        picture.toImage().createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
    return result;
}

}  // namespace

Skin::Skin(const std::filesystem::path& folder) : folder_(folder) {
    // The background is most of the skin's bytes: it is decoded on a thread of its own while
    // the rest loads and the window builds its controls. Reading an image is reentrant in Qt;
    // only the pixmap must be made on this thread.
    const QString background_path = Path(kBackgroundFile);
    try {
        background_image_ = std::async(
            std::launch::async, [background_path] { return ReadPicture(background_path, "bmp"); });
    } catch (const std::system_error&) {
        std::promise<QImage> now;
        now.set_value(ReadPicture(background_path, "bmp"));
        background_image_ = now.get_future();
    }
    const QPixmap rows = Load("slotrows.bmp");
    // Four strips of 157 x 16 pixels lie side by side in the file.
    for (int i = 0; i < 4; ++i)
        slot_rows[static_cast<std::size_t>(i)] = ListImage(rows, i, QSize(157, 16));
    user_row = Load("userrow.bmp");
    const QPixmap rank_list = Load("ranks.bmp");
    for (int i = 0; i < 20; ++i) {
        QPixmap icon = ListImage(rank_list, i, QSize(33, 13));
        // Only the first 18 rank icons lose their fuchsia; icons 18 and 19 are kept as drawn.
        ranks[static_cast<std::size_t>(i)] = i < 18 ? WithoutFuchsia(icon) : icon;
    }
    const QPixmap glyphs = Load("quick.bmp");
    // Glyph tag - 1 goes to slot tag, so quick[0] stays a null pixmap.
    for (int tag = 1; tag <= 7; ++tag)
        quick[static_cast<std::size_t>(tag)] = ListImage(glyphs, tag - 1, QSize(16, 15));
    progress = Load("progbar.bmp");
}

Skin::~Skin() {
    // A background that was never asked for is still waited for here, before the members are
    // destroyed.
    if (background_image_.valid()) background_image_.wait();
}

QString Skin::Path(const std::string& name) const {
    // Joins the folder and the name, then turns the native bytes into a QString through the local
    // file-name encoding.
    return QFile::decodeName(QByteArray::fromStdString((folder_ / name).string()));
}

const QPixmap& Skin::Background() const {
    // get leaves the future invalid, so only the first call waits and converts; later calls return
    // the stored pixmap.
    if (background_image_.valid()) {
        background_ = QPixmap::fromImage(background_image_.get());
        // The background is listed first, ahead of the files Load added.
        if (background_.isNull()) missing_.insert(missing_.begin(), kBackgroundFile);
    }
    return background_;
}

const std::vector<std::string>& Skin::Missing() const {
    // Collects the background first so that a missing background is in the list.
    Background();
    return missing_;
}

QPixmap Skin::Bitmap(const std::string& name) const {
    return QPixmap::fromImage(ReadPicture(Path(name), "bmp"));
}

QPixmap Skin::Load(const std::string& name) {
    QPixmap pixmap = Bitmap(name);
    // Load records the miss; Bitmap alone does not.
    if (pixmap.isNull()) missing_.push_back(name);
    return pixmap;
}

}  // namespace hangarnet
