#pragma once
// The chat view: paints the chat document's pieces itself, newest at the top, one laid
// out item per piece. It keeps only each piece's height (and a running total) for the pieces the
// document holds and lays out just the pieces it paints, with a cache of recent layouts, so
// adding a line costs the same at 100,000 lines as at 10. A line added is only measured; the
// scroll bar and the repaint follow at the end of the event-loop turn, however many lines the
// turn brought, and during a flood at most once every 25 ms, so that reading lines
// faster than a screen shows them costs no painting for each read. A click on a linked picture
// reports its link.

#include <QAbstractScrollArea>
#include <QCache>
#include <QFont>

#include <cstdint>
#include <set>
#include <vector>

#include "core/chat/chat_document.h"
#include "qt/widgets/chat_view_layout.h"
#include "qt/widgets/coalesced_call.h"

namespace hangarnet {

class ChatView : public QAbstractScrollArea, public ChatListener {
    Q_OBJECT
  public:
    ChatView(QWidget* parent, ChatTextConverter convert);
    ~ChatView() override;

    // Shows the document and follows its changes.
    void SetDocument(ChatDocument* document);

    void PieceAdded(const ChatPiece& piece) override;
    void Cleared() override;
    void OldestLeaving(std::size_t count) override;

    std::size_t PieceCount() const { return pieces_.size(); }
    // Height of everything shown, margins included.
    std::int64_t ContentHeight() const;
    // The piece painted at a point of the viewport, or nullptr.
    const ChatPiece* PieceAt(QPoint viewport_point) const;

  Q_SIGNALS:
    void linkActivated(const QString& url);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    int ContentWidth() const;
    const ChatPieceLayout& LayoutOf(const ChatPiece& piece);
    int HeightOf(const ChatPiece& piece);
    // The scroll position the view shows: the scroll bar's, with the lines added in this turn
    // while the reader was scrolled into the history.
    std::int64_t Scroll() const;
    // At the end of the turn, or of the interval: the scroll range, the reader's place and the
    // repaint catch up.
    void Sync();
    // Index (oldest first) of the piece covering content offset y below the top margin.
    std::size_t IndexAt(std::int64_t y) const;
    std::int64_t TopOf(std::size_t index) const;  // below the top margin
    QString LinkAt(QPoint viewport_point);
    void Relayout();
    void UpdateScrollRange();

    ChatTextConverter convert_;
    ChatDocument* document_ = nullptr;
    QFont font_;
    ChatTextWidths widths_;
    ChatPictures pictures_;
    std::vector<const ChatPiece*> pieces_;  // oldest first
    std::vector<std::int64_t> bottoms_;     // running total of the heights, oldest first
    QCache<const ChatPiece*, ChatPieceLayout> layouts_;
    std::set<QString> painted_pictures_;  // animated frames repaint only what is shown
    int laid_out_width_ = 0;
    std::int64_t pending_shift_ = 0;  // height added above a scrolled reader, not yet scrolled
    CoalescedCall sync_;
};

}  // namespace hangarnet
