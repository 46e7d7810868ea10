#include "qt/widgets/chat_view_layout.h"

#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QMovie>

#include <algorithm>

#include "core/chat/chat_document.h"

namespace hangarnet {

namespace {

constexpr QSize kMissingPicture(16, 16);

QString PathOf(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

QColor ColourOf(std::uint32_t colour_value) {
    return QColor::fromRgb(static_cast<QRgb>(HtmlRgb(colour_value)));
}

// A word, a blank or a picture, in the order the line shows them.
struct Token {
    enum Kind { Word, Blank, Picture } kind;
    QString text;
    QColor colour;
    QString picture;
    int width = 0;
    int height = 0;
};

class LineBreaker {
  public:
    LineBreaker(int width, const QFontMetrics& metrics) : width_(width), metrics_(metrics) {}

    void Add(Token token) {
        if (token.kind == Token::Blank) {
            // Blanks collapse into one and vanish at the start of a line.
            if (line_.empty() || line_.back().kind == Token::Blank) return;
            line_.push_back(std::move(token));
            x_ += line_.back().width;
            return;
        }
        while (token.kind == Token::Word && token.width > width_ && token.text.size() > 1) {
            // A word wider than the view: as much of it as fits, on a line of its own.
            if (!line_.empty()) Break();
            int n = 1;
            while (n < token.text.size() &&
                   metrics_.horizontalAdvance(token.text.left(n + 1)) <= width_)
                ++n;
            Token head = token;
            head.text = token.text.left(n);
            head.width = metrics_.horizontalAdvance(head.text);
            line_.push_back(std::move(head));
            Break();
            token.text = token.text.mid(n);
            token.width = metrics_.horizontalAdvance(token.text);
        }
        if (x_ + token.width > width_ && !line_.empty()) Break();
        x_ += token.width;
        line_.push_back(std::move(token));
    }

    ChatPieceLayout Finish() {
        if (!line_.empty() || layout_.height == 0) Break();
        return std::move(layout_);
    }

  private:
    void Break() {
        while (!line_.empty() && line_.back().kind == Token::Blank)
            line_.pop_back();
        int ascent = metrics_.ascent();
        for (const Token& t : line_)
            if (t.kind == Token::Picture) ascent = std::max(ascent, t.height);
        const int baseline = layout_.height + ascent;
        int x = 0;
        for (Token& t : line_) {
            if (t.kind == Token::Picture) {
                ChatRun run;
                run.box = QRect(x, baseline - t.height, t.width, t.height);
                run.picture = std::move(t.picture);
                layout_.runs.push_back(std::move(run));
            } else if (!layout_.runs.empty() && layout_.runs.back().picture.isEmpty() &&
                       layout_.runs.back().colour == t.colour &&
                       layout_.runs.back().baseline == baseline) {
                ChatRun& run = layout_.runs.back();  // same colour: one text run
                run.text += t.text;
                run.box.setWidth(run.box.width() + t.width);
            } else {
                ChatRun run;
                run.box = QRect(x, baseline - metrics_.ascent(), t.width, metrics_.height());
                run.baseline = baseline;
                run.text = std::move(t.text);
                run.colour = t.colour;
                layout_.runs.push_back(std::move(run));
            }
            x += t.width;
        }
        layout_.height = baseline + metrics_.descent() + std::max(0, metrics_.leading());
        line_.clear();
        x_ = 0;
    }

    int width_;
    const QFontMetrics& metrics_;
    std::vector<Token> line_;
    int x_ = 0;
    ChatPieceLayout layout_;
};

void AddText(LineBreaker& breaker, const QString& text, const QColor& colour,
             const QFontMetrics& metrics) {
    qsizetype i = 0;
    while (i < text.size()) {
        const bool blank = text[i].isSpace();
        qsizetype j = i;
        while (j < text.size() && text[j].isSpace() == blank)
            ++j;
        Token token{blank ? Token::Blank : Token::Word,
                    blank ? QStringLiteral(" ") : text.mid(i, j - i),
                    colour,
                    {},
                    0,
                    0};
        token.width = metrics.horizontalAdvance(token.text);
        breaker.Add(std::move(token));
        i = j;
    }
}

}  // namespace

ChatPictures::ChatPictures(QObject* parent) : QObject(parent) {}
ChatPictures::~ChatPictures() = default;

ChatPictures::Picture& ChatPictures::Load(const QString& path) {
    auto found = pictures_.find(path);
    if (found != pictures_.end()) return found->second;
    Picture& picture = pictures_[path];
    QImageReader reader(path);
    if (reader.supportsAnimation() && reader.imageCount() > 1) {
        picture.movie = std::make_unique<QMovie>(path);
        picture.movie->setCacheMode(QMovie::CacheAll);
        connect(picture.movie.get(), &QMovie::frameChanged, this,
                [this, path] { Q_EMIT frameChanged(path); });
        picture.movie->start();
        picture.size = picture.movie->currentPixmap().size();
    } else {
        picture.still = QPixmap(path);
        picture.size = picture.still.size();
    }
    if (picture.size.isEmpty()) picture.size = kMissingPicture;
    return picture;
}

QSize ChatPictures::Size(const QString& path) {
    return Load(path).size;
}

QPixmap ChatPictures::Frame(const QString& path) {
    Picture& picture = Load(path);
    return picture.movie ? picture.movie->currentPixmap() : picture.still;
}

ChatPieceLayout LayoutChatPiece(const ChatPiece& piece, int width, const QFont& font,
                                ChatPictures& pictures, const ChatTextConverter& convert) {
    const QFontMetrics metrics(font);
    if (piece.kind == ChatPieceKind::Picture) {
        ChatPieceLayout layout;
        ChatRun run;
        run.picture = PathOf(piece.picture);
        const QSize size = pictures.Size(run.picture);
        run.box = QRect(std::max(0, (width - size.width()) / 2), 0, size.width(), size.height());
        layout.height = size.height();
        if (!piece.link.empty()) {
            layout.link = convert(piece.link);
            layout.link_box = run.box;
        }
        layout.runs.push_back(std::move(run));
        return layout;
    }
    LineBreaker breaker(width, metrics);
    for (const ChatSegment& segment : Segments(piece)) {
        if (segment.kind == ChatSegmentKind::Smiley) {
            Token token{Token::Picture, {}, {}, PathOf(segment.picture), 0, 0};
            const QSize size = pictures.Size(token.picture);
            token.width = size.width();
            token.height = size.height();
            breaker.Add(std::move(token));
        } else {
            AddText(breaker, convert(segment.text), ColourOf(segment.colour), metrics);
        }
    }
    return breaker.Finish();
}

}  // namespace hangarnet
