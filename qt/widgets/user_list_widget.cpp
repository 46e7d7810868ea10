/*
 * Paints roster rows from top_row_ down, each row a nick cell and a state cell over the user row
 * bitmap. It reads the selection from the UserList and only reports clicks and selection keys,
 * never changing the selection itself. Each paint stores a hash of what it drew, and
 * RepaintIfChanged repaints only when a fresh hash differs. FollowSelection moves top_row_ so the
 * selected row stays fully in view.
 */
#include "qt/widgets/user_list_widget.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <string_view>

#include "core/lobby/lobby_state.h"
#include "core/lobby/user_list.h"
#include "platform/qt/code_page_text.h"
#include "qt/widgets/skin.h"

namespace hangarnet {

namespace {
constexpr int kTextMargin = 2;
}

UserListWidget::UserListWidget(QWidget* parent, const LobbyState& lobby, const UserList& selection,
                               const Skin& skin, const CodePageText& text)
    : QWidget(parent), lobby_(lobby), selection_(selection), skin_(skin), text_(text) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(SansFont(11));
}

void UserListWidget::FollowSelection() {
    const int row = selection_.SelectedRow();
    // At least one row counts as visible, so a list shorter than a row still scrolls.
    const int visible = std::max(1, FullyVisibleRows());
    if (row < top_row_) top_row_ = row;
    // For example, with 10 rows visible, top 0 and selection 12, the top becomes 3, showing rows 3
    // to 12.
    if (row >= top_row_ + visible) top_row_ = row - visible + 1;
    // Keeps the last screen full: with 40 rows and 10 visible, the top stays at most 30.
    top_row_ = std::clamp(top_row_, 0, std::max(0, kUserListRows - visible));
    update();
}

std::size_t UserListWidget::ShownContent() const {
    // A hash of everything paintEvent draws from the lobby's state.
    std::size_t hash = std::hash<int>()(top_row_ * 131 + selection_.SelectedRow()) ^ hasFocus();
    const auto mix = [&hash](std::size_t value) {
        // Folds each value into the running hash with shifts, so the result depends on the order
        // of the rows too.
        hash ^= value + 0x9E3779B9 + (hash << 6) + (hash >> 2);
    };
    // Walks the same rows paintEvent draws: from top_row_ until the widget's height or the
    // roster's end.
    for (int y = 0, row = top_row_; y < height() && row < kUserListRows;
         y += kUserRowHeight, ++row) {
        const RosterEntry* entry = lobby_.roster().Entry(row);
        if (!entry) {
            // An empty row mixes 0, so a row that empties still changes the hash.
            mix(0);
            continue;
        }
        mix(std::hash<std::string_view>()(entry->Nick));
        const StateLabel label = LabelOfState(*entry);
        mix(std::hash<std::string_view>()(label.text) + label.host_colour);
    }
    return hash;
}

void UserListWidget::RepaintIfChanged() {
    if (ShownContent() != painted_content_) update();
}

void UserListWidget::paintEvent(QPaintEvent*) {
    // Recorded before drawing, so the next RepaintIfChanged compares against what this paint
    // shows.
    painted_content_ = ShownContent();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    for (int y = 0, row = top_row_; y < height() && row < kUserListRows; y += kUserRowHeight, ++row)
        PaintRow(painter, row, y);
}

void UserListWidget::PaintRow(QPainter& painter, int row, int y) {
    const QRect nick_cell(0, y, kUserNickWidth, kUserRowHeight);
    const QRect state_cell(kUserNickWidth, y, width() - kUserNickWidth, kUserRowHeight);
    // Both cells take their part of the row bitmap as repeated over the whole list from its
    // top-left corner.
    for (const QRect& cell : {nick_cell, state_cell})
        PaintTiled(painter, skin_.user_row, width(), height(),
                   PixelRect{cell.x(), cell.y(), cell.width(), cell.height()});

    if (row == selection_.SelectedRow()) {
        // The selection mark the grid adds: a tint over the strip, so the row the menu acts on
        // shows.
        QColor tint = palette().color(QPalette::Highlight);
        // The tint is partly transparent so the strip shows through it.
        tint.setAlpha(110);
        painter.fillRect(QRect(0, y, width(), kUserRowHeight), tint);
    }
    const RosterEntry* entry = lobby_.roster().Entry(row);
    if (entry) {
        const QFontMetrics metrics(font());
        // Centres the text line in the row, at least one pixel from the top. For example, a
        // 12-pixel line in a 14-pixel row gives 1.
        const int top = std::max(1, (kUserRowHeight - metrics.height()) / 2);
        const auto draw = [&](const QRect& cell, const QString& text, const QColor& colour) {
            painter.save();
            painter.setClipRect(cell);
            painter.setPen(colour);
            // drawText at a point places the baseline there, hence adding the ascent.
            painter.drawText(cell.x() + kTextMargin, cell.y() + top + metrics.ascent(), text);
            painter.restore();
        };
        draw(nick_cell, text_.ToQString(entry->ShownNick()), Qt::white);
        const StateLabel label = LabelOfState(*entry);
        if (!label.text.empty()) {
            // The state label is Latin-1 bytes, while the nick goes through the code page text.
            // Host labels take the game host colour and the rest are white.
            draw(state_cell, QString::fromLatin1(label.text.data(), label.text.size()),
                 label.host_colour ? ToQColor(kColourGameHost) : QColor(Qt::white));
        }
    }
    // The focus frame marks only the nick cell of the selected row.
    if (hasFocus() && row == selection_.SelectedRow()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(nick_cell.adjusted(0, 0, -1, -1));
    }
}

void UserListWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const int row = RowAt(event->position().toPoint().y());
    // The press only emits the row; the widget never sets the selection itself.
    if (row >= 0 && row < kUserListRows) Q_EMIT rowClicked(row);
}

void UserListWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Emitted for every button, wherever the pointer is.
    Q_EMIT mouseReleased();
}

void UserListWidget::keyPressEvent(QKeyEvent* event) {
    const int row = selection_.SelectedRow();
    // A page is one row short of a screenful, keeping one row in view; for example, 10 visible
    // rows give 9.
    const int page = std::max(1, FullyVisibleRows() - 1);
    int target = row;
    switch (event->key()) {
        case Qt::Key_Up:
            target = row - 1;
            break;
        case Qt::Key_Down:
            target = row + 1;
            break;
        case Qt::Key_PageUp:
            target = row - page;
            break;
        case Qt::Key_PageDown:
            target = row + page;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = kUserListRows - 1;
            break;
        default:
            // Other keys go on to QWidget rather than stopping here.
            QWidget::keyPressEvent(event);
            return;
    }
    // keyDown goes out even when the selection cannot move, such as Up on row 0.
    Q_EMIT keyDown();
    // For example, PageDown from row 35 with a page of 9 targets 44, which is clamped to 39.
    target = std::clamp(target, 0, kUserListRows - 1);
    if (target != row) Q_EMIT rowClicked(target);
}

void UserListWidget::focusInEvent(QFocusEvent* event) {
    // Repaints so the dotted focus frame appears or goes; focus is also part of the hash.
    update();
    QWidget::focusInEvent(event);
}

void UserListWidget::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

}  // namespace hangarnet
