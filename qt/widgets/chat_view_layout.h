#pragma once
// Laying out one chat piece for the chat view, as the page shows it: a line's text in its
// colours with the smiley pictures inline on the baseline, blanks collapsed as in HTML, wrapped
// at blanks to the view's width (a word wider than the view is cut); a picture piece centred on
// a line of its own. Pictures come from local files; animated GIFs play.
//
// Text is measured character by character from a table of the font's advances, filled as
// characters are first seen, so a line costs a few lookups per character rather than a text
// shaping per word; the view's font is set to need no shaping across characters (no kerning,
// no ligatures), so the sum of the advances is what painting covers. Measuring a piece's height
// makes no runs; the runs are made only for pieces that get painted, and each run knows its row,
// so a painter draws only the rows it shows, however long the line.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

class QMovie;

namespace hangarnet {

struct ChatPiece;

// Lobby text (code-page bytes) for the screen.
using ChatTextConverter = std::function<QString(std::string_view)>;

// The pictures the chat shows, loaded once per file. Animated ones play while the program runs.
class ChatPictures : public QObject {
    Q_OBJECT
  public:
    explicit ChatPictures(QObject* parent = nullptr);
    ~ChatPictures() override;

    // The picture's size; a missing or unreadable file shows as an empty frame of this size.
    QSize Size(const QString& path);
    // The picture's current frame; null for a missing file.
    QPixmap Frame(const QString& path);

  Q_SIGNALS:
    void frameChanged(const QString& path);

  private:
    struct Picture {
        QSize size;
        QPixmap still;
        std::unique_ptr<QMovie> movie;
    };
    Picture& Load(const QString& path);
    std::map<QString, Picture> pictures_;
};

// The advances of one font's characters, measured once each.
class ChatTextWidths {
  public:
    explicit ChatTextWidths(const QFont& font);

    // The advance of the character at i (a surrogate pair counts as one; *units says how many
    // UTF-16 units it took).
    qreal At(QStringView text, qsizetype i, qsizetype* units);
    qreal Of(QStringView text);
    const QFontMetrics& Metrics() const { return metrics_; }

  private:
    QFontMetricsF metrics_f_;
    QFontMetrics metrics_;
    std::array<float, 0x500> common_;  // Latin, Greek, Cyrillic; negative: not measured yet
    QHash<char32_t, float> others_;
};

struct ChatRun {
    float x = 0;  // left edge, relative to the piece
    float width = 0;
    int row_top = 0;  // the row the run is on; runs come in row order
    int row_bottom = 0;
    int baseline = 0;
    qsizetype from = 0;  // text runs: the characters of ChatPieceLayout::text
    qsizetype length = 0;
    QRgb colour = 0;
    QString picture;  // picture runs: the file, painted with its bottom on the baseline
    int picture_height = 0;

    QRect PictureBox() const {
        return QRect(static_cast<int>(x), baseline - picture_height, static_cast<int>(width),
                     picture_height);
    }
};

struct ChatPieceLayout {
    int height = 0;
    QString text;  // the line's text with blanks collapsed; text runs point into it
    std::vector<ChatRun> runs;
    QString link;  // a linked picture: where a click on it goes
    QRect link_box;
};

ChatPieceLayout LayoutChatPiece(const ChatPiece& piece, int width, ChatTextWidths& widths,
                                ChatPictures& pictures, const ChatTextConverter& convert);
// The height LayoutChatPiece would give, without making its runs.
int ChatPieceHeight(const ChatPiece& piece, int width, ChatTextWidths& widths,
                    ChatPictures& pictures, const ChatTextConverter& convert);

}  // namespace hangarnet
