/*
 * Turns one chat piece into painted runs. The piece's segments become atoms (words, single
 * collapsed blanks and smiley pictures) over one text string. LineBreaker then places these left
 * to right on rows of the view's width, merges same-colour text into runs, and stamps each row's
 * top, bottom and baseline onto its runs when the row ends. Given no layout, the same breaker only
 * sums the row heights, so ChatPieceHeight and LayoutChatPiece give the same height. Widths come
 * from ChatTextWidths, which caches one advance per character; sizes and frames come from
 * ChatPictures, which loads each file once and relays animation frames.
 */
#include "qt/widgets/chat_view_layout.h"

#include <QFile>
#include <QImageReader>
#include <QMovie>

#include <algorithm>

#include "core/chat/chat_document.h"

namespace hangarnet {

namespace {

// The size given to a picture whose file yields an empty size, so that it still takes room on its
// row.
constexpr QSize kMissingPicture(16, 16);

QString PathOf(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// A word, a collapsed blank or a picture, in the order the line shows them.
struct Atom {
    enum Kind : std::uint8_t { Word, Blank, Picture } kind;
    qsizetype from = 0;  // Word, Blank: characters of the line's text
    qsizetype to = 0;
    qreal width = 0;
    QRgb colour = 0;
    int picture = -1;  // Picture: index into the line's pictures
    int height = 0;    // Picture
};

struct Atoms {
    QString text;
    std::vector<Atom> atoms;
    std::vector<QString> pictures;
};

// Splits text into alternating stretches of blank and non-blank characters. For example, "a  b" on
// an empty line adds the text "a b" with atoms Word [0,1), Blank [1,2) and Word [2,3), and each
// word is measured once here.
void AddText(Atoms& line, QStringView text, QRgb colour, ChatTextWidths& widths) {
    qsizetype i = 0;
    while (i < text.size()) {
        const bool blank = text[i].isSpace();
        qsizetype j = i;
        while (j < text.size() && text[j].isSpace() == blank)
            ++j;
        if (blank) {
            // Blanks collapse into one, also across pieces of text.
            if (line.atoms.empty() || line.atoms.back().kind != Atom::Blank) {
                const qsizetype from = line.text.size();
                line.text += QLatin1Char(' ');
                // A blank is one space wide, however many blanks it replaced.
                line.atoms.push_back({Atom::Blank, from, from + 1, widths.Of(u" "), colour, -1, 0});
            }
        } else {
            const QStringView word = text.mid(i, j - i);
            const qsizetype from = line.text.size();
            line.text += word;
            line.atoms.push_back(
                {Atom::Word, from, line.text.size(), widths.Of(word), colour, -1, 0});
        }
        i = j;
    }
}

Atoms AtomsOf(const ChatPiece& piece, ChatTextWidths& widths, ChatPictures& pictures,
              const ChatTextConverter& convert) {
    Atoms line;
    const std::vector<ChatSegment> segments = Segments(piece);
    // An estimate of atoms per segment, only to spare reallocations.
    line.atoms.reserve(segments.size() * 4);
    for (const ChatSegment& segment : segments) {
        if (segment.kind == ChatSegmentKind::Smiley) {
            QString path = PathOf(segment.picture);
            const QSize size = pictures.Size(path);
            // A picture has no text. Its width and height are the file's size, and its index
            // points at the path pushed into line.pictures just below.
            line.atoms.push_back({Atom::Picture, 0, 0, static_cast<qreal>(size.width()), 0,
                                  static_cast<int>(line.pictures.size()), size.height()});
            line.pictures.push_back(std::move(path));
        } else {
            // The segment's bytes are converted for the screen before being split, and all its
            // atoms take the segment's colour.
            AddText(line, convert(segment.text), HtmlRgb(segment.colour), widths);
        }
    }
    return line;
}

// Places atoms on rows of the given width. Without a layout to fill it only counts the height.
class LineBreaker {
  public:
    LineBreaker(int width, ChatTextWidths& widths, const Atoms& line, ChatPieceLayout* layout)
        : width_(width), widths_(widths), line_(line), layout_(layout) {}

    void Add(const Atom& atom) {
        switch (atom.kind) {
            case Atom::Blank:
                // Blanks vanish at the start of a row and at its end.
                if (row_used_ && !blank_) blank_ = &atom;
                return;
            case Atom::Picture:
                // A picture that would pass the right edge, counting the pending blank before it,
                // starts a new row; one wider than the view still takes a row of its own.
                if (row_used_ && x_ + BlankWidth() + atom.width > width_) Break();
                PlaceBlank();
                Place(atom, atom.from, atom.to, atom.width);
                // A picture sits with its bottom on the baseline, so a tall one lowers the
                // baseline. For a 20-pixel smiley with ascent 12, the baseline is 20 below the
                // row's top.
                ascent_ = std::max(ascent_, atom.height);
                return;
            case Atom::Word:
                AddWord(atom);
                return;
        }
    }

    int Finish() {
        // An empty line still gets one row, since height_ stays 0 until the first Break; a row
        // left open by the last atom is closed here.
        if (row_used_ || height_ == 0) Break();
        return height_;
    }

  private:
    void AddWord(const Atom& atom) {
        qsizetype from = atom.from;
        qreal width = atom.width;
        QStringView text(line_.text);
        // A word wider than the view: as much of it as fits, on a row of its own.
        while (width > width_ && atom.to - from > 1) {
            if (row_used_) Break();
            // The first character is taken even when it alone is wider than the view, so each pass
            // moves forward. For width 100 and a 25-character word of 10-pixel characters, this
            // gives rows of 10 and 10 characters, and the last 5 are then placed below like any
            // word.
            qsizetype units = 0;
            qreal head = widths_.At(text, from, &units);
            qsizetype end = from + units;
            while (end < atom.to) {
                qsizetype next_units = 0;
                const qreal next = widths_.At(text, end, &next_units);
                if (head + next > width_) break;
                head += next;
                end += next_units;
            }
            if (end >= atom.to) break;  // the last character alone
            Place(atom, from, end, head);
            Break();
            from = end;
            width -= head;
        }
        if (row_used_ && x_ + BlankWidth() + width > width_) Break();
        PlaceBlank();
        Place(atom, from, atom.to, width);
    }

    qreal BlankWidth() const { return blank_ ? blank_->width : 0; }

    // A blank is placed only once something follows it on the same row, so no row ends in one.
    void PlaceBlank() {
        if (!blank_) return;
        const Atom& blank = *blank_;
        blank_ = nullptr;
        Place(blank, blank.from, blank.to, blank.width);
    }

    void Place(const Atom& atom, qsizetype from, qsizetype to, qreal width) {
        // With no layout nothing is recorded, but x_ and row_used_ still advance, so the rows
        // break exactly where a layout's would.
        if (layout_) {
            std::vector<ChatRun>& runs = layout_->runs;
            if (atom.kind == Atom::Picture) {
                ChatRun run;
                run.x = static_cast<float>(x_);
                run.width = static_cast<float>(width);
                run.picture = line_.pictures[static_cast<std::size_t>(atom.picture)];
                run.picture_height = atom.height;
                runs.push_back(std::move(run));
            } else if (runs.size() > row_first_run_ && runs.back().picture.isNull() &&
                       runs.back().colour == atom.colour &&
                       runs.back().from + runs.back().length == from) {
                // Reached only for a text run on this row whose characters end where these begin,
                // so from and length still name one slice of the text; a blank joins the word
                // after it when both have the same colour.
                runs.back().length += to - from;  // same colour: one text run
                runs.back().width += static_cast<float>(width);
            } else {
                ChatRun run;
                run.x = static_cast<float>(x_);
                run.width = static_cast<float>(width);
                run.from = from;
                run.length = to - from;
                run.colour = atom.colour;
                runs.push_back(std::move(run));
            }
        }
        x_ += width;
        row_used_ = true;
    }

    void Break() {
        const QFontMetrics& metrics = widths_.Metrics();
        // For ascent 12, descent 3 and leading 1, a row starting at 0 gets baseline 12 and bottom
        // 16, and the next row starts at 16. A negative leading adds nothing.
        const int baseline = height_ + ascent_;
        const int bottom = baseline + metrics.descent() + std::max(0, metrics.leading());
        if (layout_) {
            // The runs from row_first_run_ onward are those placed since the last break, which are
            // this row's runs.
            for (std::size_t i = row_first_run_; i < layout_->runs.size(); ++i) {
                ChatRun& run = layout_->runs[i];
                run.row_top = height_;
                run.row_bottom = bottom;
                run.baseline = baseline;
            }
            row_first_run_ = layout_->runs.size();
        }
        height_ = bottom;
        x_ = 0;
        // Each row starts from the font's ascent; only pictures raise it.
        ascent_ = metrics.ascent();
        row_used_ = false;
        // A blank still pending at the row's end is dropped.
        blank_ = nullptr;
    }

    const int width_;
    ChatTextWidths& widths_;
    const Atoms& line_;
    ChatPieceLayout* layout_;
    int height_ = 0;
    qreal x_ = 0;
    // Valid in the initialiser because widths_ is declared, and so set, before ascent_.
    int ascent_ = widths_.Metrics().ascent();
    bool row_used_ = false;
    const Atom* blank_ = nullptr;  // a blank waiting for something after it on the row
    std::size_t row_first_run_ = 0;
};

ChatPieceLayout LayoutPicture(const ChatPiece& piece, int width, ChatPictures& pictures,
                              const ChatTextConverter& convert) {
    ChatPieceLayout layout;
    ChatRun run;
    run.picture = PathOf(piece.picture);
    const QSize size = pictures.Size(run.picture);
    // Centred: width 300 and a 100-wide picture give x 100, and a picture wider than the view
    // starts at 0.
    run.x = static_cast<float>(std::max(0, (width - size.width()) / 2));
    run.width = static_cast<float>(size.width());
    run.picture_height = size.height();
    // The only row has top 0 and its baseline at the picture's bottom, so PictureBox spans from 0
    // to the picture's height.
    run.baseline = run.row_bottom = layout.height = size.height();
    if (!piece.link.empty()) {
        layout.link = convert(piece.link);
        // The clickable area is the picture itself, relative to the piece.
        layout.link_box = run.PictureBox();
    }
    layout.runs.push_back(std::move(run));
    return layout;
}

}  // namespace

ChatTextWidths::ChatTextWidths(const QFont& font) : metrics_f_(font), metrics_(font) {
    // -1 marks a character that has not been measured yet.
    common_.fill(-1);
}

qreal ChatTextWidths::At(QStringView text, qsizetype i, qsizetype* units) {
    const char16_t c = text[i].unicode();
    // Characters below 0x500 use the table. Surrogates lie above that range, so a pair never takes
    // this branch.
    if (c < common_.size()) {
        *units = 1;
        float& width = common_[c];
        if (width < 0) width = static_cast<float>(metrics_f_.horizontalAdvance(QChar(c)));
        return width;
    }
    char32_t code = c;
    *units = 1;
    // A high surrogate followed by its low partner is measured as one character of two units; a
    // lone surrogate is measured on its own as one unit.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(c, text[i + 1].unicode());
        *units = 2;
    }
    const auto found = others_.constFind(code);
    if (found != others_.constEnd()) return *found;
    const float width =
        static_cast<float>(metrics_f_.horizontalAdvance(text.mid(i, *units).toString()));
    // Cached by code point, so a character is measured once whichever text it comes in.
    others_.insert(code, width);
    return width;
}

qreal ChatTextWidths::Of(QStringView text) {
    qreal width = 0;
    // Each At call sets units before i moves past the character.
    for (qsizetype i = 0, units = 0; i < text.size(); i += units)
        width += At(text, i, &units);
    return width;
}

ChatPictures::ChatPictures(QObject* parent) : QObject(parent) {}
ChatPictures::~ChatPictures() = default;

ChatPictures::Picture& ChatPictures::Load(const QString& path) {
    auto found = pictures_.find(path);
    if (found != pictures_.end()) return found->second;
    // The entry is made before loading, so a file that fails to load is remembered too and is not
    // read again. std::map keeps the returned reference valid as other pictures are added.
    Picture& picture = pictures_[path];
    QImageReader reader(path);
    // Only a file with more than one frame becomes a movie; any other picture loads as a still.
    if (reader.supportsAnimation() && reader.imageCount() > 1) {
        picture.movie = std::make_unique<QMovie>(path);
        picture.movie->setCacheMode(QMovie::CacheAll);
        // The lambda keeps its own copy of path, so each signal names this picture's file.
        connect(picture.movie.get(), &QMovie::frameChanged, this,
                [this, path] { Q_EMIT frameChanged(path); });
        picture.movie->start();
        // The size is taken from the movie's current frame once it has started.
        picture.size = picture.movie->currentPixmap().size();
    } else {
        picture.still = QPixmap(path);
        picture.size = picture.still.size();
    }
    // A missing file leaves both pixmaps null. Only the size is replaced, so Frame still returns
    // null and the view draws an outline.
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

ChatPieceLayout LayoutChatPiece(const ChatPiece& piece, int width, ChatTextWidths& widths,
                                ChatPictures& pictures, const ChatTextConverter& convert) {
    // A picture piece is a single centred picture and takes no text breaking.
    if (piece.kind == ChatPieceKind::Picture) return LayoutPicture(piece, width, pictures, convert);
    ChatPieceLayout layout;
    Atoms line = AtomsOf(piece, widths, pictures, convert);
    // The breaker holds a reference to line, so line.text is moved out only after Finish.
    LineBreaker breaker(width, widths, line, &layout);
    for (const Atom& atom : line.atoms)
        breaker.Add(atom);
    layout.height = breaker.Finish();
    layout.text = std::move(line.text);
    return layout;
}

int ChatPieceHeight(const ChatPiece& piece, int width, ChatTextWidths& widths,
                    ChatPictures& pictures, const ChatTextConverter& convert) {
    if (piece.kind == ChatPieceKind::Picture) {
        // This matches LayoutPicture's height. The view mixes cached layout heights with these
        // measured ones, so the two must agree.
        return pictures.Size(PathOf(piece.picture)).height();
    }
    const Atoms line = AtomsOf(piece, widths, pictures, convert);
    LineBreaker breaker(width, widths, line, nullptr);
    for (const Atom& atom : line.atoms)
        breaker.Add(atom);
    return breaker.Finish();
}

}  // namespace hangarnet
