#pragma once
// Laying out one chat piece for the chat view, as the page shows it: a line's text in its
// colours with the smiley pictures inline on the baseline, blanks collapsed as in HTML, wrapped
// at blanks to the view's width (a word wider than the view is cut); a picture piece centred on
// a line of its own. Pictures come from local files; animated GIFs play.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>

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

struct ChatRun {
    QRect box;         // relative to the piece's top-left corner
    int baseline = 0;  // text runs: y of the baseline
    QString text;      // text runs
    QColor colour;
    QString picture;  // picture runs: the file
};

struct ChatPieceLayout {
    int height = 0;
    std::vector<ChatRun> runs;
    QString link;  // a linked picture: where a click on it goes
    QRect link_box;
};

ChatPieceLayout LayoutChatPiece(const ChatPiece& piece, int width, const QFont& font,
                                ChatPictures& pictures, const ChatTextConverter& convert);

}  // namespace hangarnet
