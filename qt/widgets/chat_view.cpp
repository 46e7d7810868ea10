/*
 * Paints the chat pieces newest at the top from two parallel vectors: pieces_, oldest first, and
 * bottoms_, the running total of their heights. A piece's top is the total minus its own running
 * total, and the piece at a given offset is found by binary search over the totals. The document's
 * listener calls (added, cleared, oldest leaving) only adjust the vectors and request Sync, which
 * the CoalescedCall runs later to set the scroll range, keep the reader's place and repaint. Full
 * layouts are built only while painting or hit-testing, and are kept in a QCache keyed by the
 * piece's address.
 */
#include "qt/widgets/chat_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>

#include <algorithm>

#include "qt/widgets/skin.h"

namespace hangarnet {

namespace {
// The page's margins; the top one leaves the first line clear of the smiley strip above it.
constexpr int kMarginLeft = 10;
constexpr int kMarginRight = 10;
constexpr int kMarginTop = 19;
constexpr int kMarginBottom = 15;
// The QCache's total cost; each layout goes in at the default cost of one, so up to 400 layouts
// are kept.
constexpr int kCachedLayouts = 400;
constexpr int kSyncIntervalMs = 25;  // at most 40 repaints a second while lines pour in

// The page's scroll bar colours: face #444444, track #333333, white arrows.
void PaintScrollBarDark(QScrollBar* bar) {
    // Fusion is set so that the bar is drawn from the palette roles below, in every colour group.
    bar->setStyle(QStyleFactory::create("Fusion"));
    QPalette palette = bar->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Button, QColor(0x44, 0x44, 0x44));
        palette.setColor(group, QPalette::Window, QColor(0x33, 0x33, 0x33));
        palette.setColor(group, QPalette::Base, QColor(0x33, 0x33, 0x33));
        palette.setColor(group, QPalette::ButtonText, Qt::white);
        palette.setColor(group, QPalette::WindowText, Qt::white);
        palette.setColor(group, QPalette::Light, QColor(0x44, 0x44, 0x44));
        palette.setColor(group, QPalette::Dark, Qt::black);
        palette.setColor(group, QPalette::Shadow, Qt::black);
    }
    bar->setPalette(palette);
}

// The chat's font, set to need no shaping across characters, so that a line's width is the sum
// of its characters' advances.
QFont ChatFont() {
    QFont font = SerifFont(13, false, false);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}
}  // namespace

ChatView::ChatView(QWidget* parent, ChatTextConverter convert)
    : QAbstractScrollArea(parent),
      convert_(std::move(convert)),
      font_(ChatFont()),
      widths_(font_),
      layouts_(kCachedLayouts),
      sync_(kSyncIntervalMs, [this] { Sync(); }) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PaintScrollBarDark(verticalScrollBar());
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    // One arrow or wheel step scrolls by one text line's height.
    verticalScrollBar()->setSingleStep(widths_.Metrics().height());
    // An animation frame repaints the view only when that picture was drawn in the last paint.
    connect(&pictures_, &ChatPictures::frameChanged, this, [this](const QString& path) {
        if (painted_pictures_.count(path)) viewport()->update();
    });
}

ChatView::~ChatView() {
    // Detached so that the document makes no listener call into a destroyed view.
    if (document_) document_->SetListener(nullptr);
}

void ChatView::SetDocument(ChatDocument* document) {
    if (document_) document_->SetListener(nullptr);
    document_ = document;
    // Cleared also puts the scroll bar at 0, so the pieces replayed below add no pending shift.
    Cleared();
    if (!document_) return;
    document_->SetListener(this);
    // Replayed from the end of the document's list, so that its last piece becomes pieces_[0], the
    // oldest.
    const auto& pieces = document_->Pieces();
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        PieceAdded(*it);
}

int ChatView::ContentWidth() const {
    // At least 1, so that a viewport narrower than its margins can still be laid out.
    return std::max(1, viewport()->width() - kMarginLeft - kMarginRight);
}

const ChatPieceLayout& ChatView::LayoutOf(const ChatPiece& piece) {
    // QCache owns the inserted layout and may drop it on a later insert, so the returned reference
    // holds only until the next LayoutOf.
    if (ChatPieceLayout* cached = layouts_.object(&piece)) return *cached;
    auto* layout =
        new ChatPieceLayout(LayoutChatPiece(piece, ContentWidth(), widths_, pictures_, convert_));
    layouts_.insert(&piece, layout);
    return *layout;
}

int ChatView::HeightOf(const ChatPiece& piece) {
    if (const ChatPieceLayout* cached = layouts_.object(&piece)) return cached->height;
    // Measured without building runs and not cached. ChatPieceHeight must agree with
    // LayoutChatPiece, or bottoms_ would not match what gets painted.
    return ChatPieceHeight(piece, ContentWidth(), widths_, pictures_, convert_);
}

void ChatView::PieceAdded(const ChatPiece& piece) {
    const int height = HeightOf(piece);
    pieces_.push_back(&piece);
    // Heights 10, 20 and then 30 give bottoms_ of 10, 30 and 60.
    bottoms_.push_back((bottoms_.empty() ? 0 : bottoms_.back()) + height);
    // A reader scrolled down into the history keeps the lines in view; at the top the new line
    // shows.
    if (verticalScrollBar()->value() > 0) pending_shift_ += height;
    sync_.Request();
}

void ChatView::OldestLeaving(std::size_t count) {
    count = std::min(count, pieces_.size());
    if (count == 0) return;
    for (std::size_t i = 0; i < count; ++i)
        layouts_.remove(pieces_[i]);  // the address may soon hold a new piece
    // The oldest pieces are lowest on the page, so the tops of the rest do not move and only the
    // totals drop. For heights 10, 20 and 30 (bottoms_ 10, 30, 60), losing one gives gone 10 and
    // bottoms_ 20 and 50.
    const std::int64_t gone = bottoms_[count - 1];
    pieces_.erase(pieces_.begin(), pieces_.begin() + static_cast<std::ptrdiff_t>(count));
    bottoms_.erase(bottoms_.begin(), bottoms_.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::int64_t& bottom : bottoms_)
        bottom -= gone;
    sync_.Request();
}

void ChatView::Cleared() {
    pieces_.clear();
    bottoms_.clear();
    layouts_.clear();
    painted_pictures_.clear();
    pending_shift_ = 0;
    // The range is set before setValue, which keeps the value inside the range.
    UpdateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void ChatView::Sync() {
    // Read before pending_shift_ is reset, because Scroll() adds it. The range then grows before
    // setValue so the shifted value is not clamped: scrolled to 500 with 40 added above gives 540.
    const std::int64_t scroll = Scroll();
    pending_shift_ = 0;
    UpdateScrollRange();
    QScrollBar* bar = verticalScrollBar();
    if (bar->value() != scroll)
        bar->setValue(static_cast<int>(std::min<std::int64_t>(scroll, INT32_MAX)));
    viewport()->update();
}

std::int64_t ChatView::Scroll() const {
    const int value = verticalScrollBar()->value();
    // At the top (value 0), new lines push nothing aside, so no shift applies.
    return value > 0 ? value + pending_shift_ : 0;
}

std::int64_t ChatView::ContentHeight() const {
    return kMarginTop + (bottoms_.empty() ? 0 : bottoms_.back()) + kMarginBottom;
}

void ChatView::UpdateScrollRange() {
    // Negative when everything fits; it is then clamped to 0, leaving the bar no range.
    const std::int64_t range = ContentHeight() - viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, static_cast<int>(std::clamp<std::int64_t>(range, 0, INT32_MAX)));
    bar->setPageStep(viewport()->height());
}

std::int64_t ChatView::TopOf(std::size_t index) const {
    // The newest piece (the last index) has top 0; with bottoms_ 10, 30, 60, piece 1 starts at 30.
    return bottoms_.back() - bottoms_[index];
}

std::size_t ChatView::IndexAt(std::int64_t y) const {
    // Piece i covers [total - bottoms_[i], total - bottoms_[i - 1]).
    const std::int64_t from_bottom = bottoms_.back() - y;
    // Searching for from_bottom - 1 makes each piece's lower end exclusive. With bottoms_ 10, 30,
    // 60 and y = 35, from_bottom is 25 and the first total above 24 is 30, so index 1; y = 0 gives
    // index 2, the newest. y must lie in [0, bottoms_.back()).
    const auto it = std::upper_bound(bottoms_.begin(), bottoms_.end(), from_bottom - 1);
    return static_cast<std::size_t>(it - bottoms_.begin());
}

void ChatView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    // The viewport is opaque and not auto-filled, so the whole damaged rectangle is filled black
    // first.
    painter.fillRect(event->rect(), Qt::black);
    // Rebuilt by each paint, so that pictures scrolled out of view stop causing repaints.
    painted_pictures_.clear();
    if (pieces_.empty()) return;
    painter.setFont(font_);
    const std::int64_t scroll = Scroll();
    // The damaged rows in content coordinates below the top margin, inclusive at both ends.
    const std::int64_t first_y = scroll + event->rect().top() - kMarginTop;
    const std::int64_t last_y = scroll + event->rect().bottom() - kMarginTop;
    if (last_y < 0 || first_y >= bottoms_.back()) return;
    // Starts at the topmost damaged piece and walks down the page, which means toward older pieces
    // and lower indices.
    std::size_t index = IndexAt(std::max<std::int64_t>(0, first_y));
    while (index < pieces_.size()) {
        const std::int64_t top = TopOf(index);
        if (top > last_y) break;
        const ChatPieceLayout& layout = LayoutOf(*pieces_[index]);
        const int origin_y = static_cast<int>(top + kMarginTop - scroll);
        // Only the rows inside the painted area: a very long line costs its visible part.
        const int from_row = static_cast<int>(std::max<std::int64_t>(0, first_y - top));
        // Runs come in row order, so this finds the first run whose row reaches below from_row.
        auto run = std::partition_point(layout.runs.begin(), layout.runs.end(),
                                        [&](const ChatRun& r) { return r.row_bottom <= from_row; });
        for (; run != layout.runs.end() && top + run->row_top <= last_y; ++run) {
            if (run->picture.isNull()) {
                painter.setPen(QColor::fromRgb(run->colour));
                // fromRawData reads the layout's text in place instead of copying each run.
                painter.drawText(
                    QPointF(kMarginLeft + run->x, origin_y + run->baseline),
                    QString::fromRawData(layout.text.constData() + run->from, run->length));
                continue;
            }
            const QRect box = run->PictureBox().translated(kMarginLeft, origin_y);
            painted_pictures_.insert(run->picture);
            const QPixmap frame = pictures_.Frame(run->picture);
            // A missing file has a null frame and is drawn as an outline of its placeholder size.
            if (frame.isNull()) {
                painter.setPen(QColor(128, 128, 128));
                painter.drawRect(box.adjusted(0, 0, -1, -1));
            } else {
                painter.drawPixmap(box.topLeft(), frame);
            }
        }
        // index is unsigned, so the walk stops at the oldest piece rather than going below 0.
        if (index == 0) break;
        --index;
    }
}

const ChatPiece* ChatView::PieceAt(QPoint viewport_point) const {
    if (pieces_.empty()) return nullptr;
    const std::int64_t y = Scroll() + viewport_point.y() - kMarginTop;
    // Points in the margins or below the oldest piece hit nothing.
    if (y < 0 || y >= bottoms_.back()) return nullptr;
    return pieces_[IndexAt(y)];
}

QString ChatView::LinkAt(QPoint viewport_point) {
    const ChatPiece* piece = PieceAt(viewport_point);
    if (!piece || piece->link.empty()) return {};
    // PieceAt has already checked that this offset lies inside the pieces.
    const std::size_t index = IndexAt(Scroll() + viewport_point.y() - kMarginTop);
    const ChatPieceLayout& layout = LayoutOf(*piece);
    const QPoint origin(kMarginLeft, static_cast<int>(TopOf(index) + kMarginTop - Scroll()));
    // link_box is relative to the piece. Once it is moved to the piece's place in the viewport, a
    // click elsewhere on the same piece yields no link.
    return layout.link_box.translated(origin).contains(viewport_point) ? layout.link : QString();
}

void ChatView::mousePressEvent(QMouseEvent* event) {
    // Accepted for every button, so presses do not reach the parent.
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QString link = LinkAt(event->position().toPoint());
    if (!link.isEmpty()) Q_EMIT linkActivated(link);
}

void ChatView::mouseMoveEvent(QMouseEvent* event) {
    viewport()->setCursor(LinkAt(event->position().toPoint()).isEmpty() ? Qt::ArrowCursor
                                                                        : Qt::PointingHandCursor);
}

void ChatView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A height-only resize keeps the layouts; only a width change wraps the text again.
    if (viewport()->width() != laid_out_width_) Relayout();
    UpdateScrollRange();
}

void ChatView::Relayout() {
    // The width changed: every height is measured again.
    laid_out_width_ = viewport()->width();
    // Cached layouts hold rows for the old width, so they are dropped before the heights are read
    // again.
    layouts_.clear();
    std::int64_t total = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        total += HeightOf(*pieces_[i]);
        bottoms_[i] = total;
    }
}

void ChatView::scrollContentsBy(int, int) {
    // Every paint works from Scroll(), so scrolling only needs a repaint rather than moving the
    // viewport's pixels.
    viewport()->update();
}

}  // namespace hangarnet
