/*
 * A tool window with a recipient line, a message box, Send and Clear buttons and a read-only log.
 * The user's edits go straight to the Pager, while Send, Clear, activation and Enter go through
 * the event boundary and are followed by Refresh, which repaints everything from the pager's
 * state. The painting_ flag marks Refresh's own widget changes so the change signals do not echo
 * them back to the pager. Event filters on the two input boxes decide what Enter does before the
 * boxes see it.
 */
#include "qt/windows/pager_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/chat/pager.h"
#include "core/event_boundary.h"
#include "platform/qt/code_page_text.h"
#include "qt/widgets/enter_key.h"

namespace hangarnet {

namespace {

constexpr int kClientWidth = 302;  // an outer size of about 310 by 271
constexpr int kClientHeight = 246;
constexpr int kTopPanelHeight = 84;

}  // namespace

PagerWindow::PagerWindow(Pager& pager, const CodePageText& text, EventBoundary& boundary,
                         QWidget* parent)
    : QWidget(parent, Qt::Tool), pager_(pager), text_(text), boundary_(boundary) {
    setObjectName(QStringLiteral("FormPager"));
    setWindowTitle(QStringLiteral("Pager"));
    BuildControls();
    resize(kClientWidth, kClientHeight);
    // The window can shrink to the top panel plus 40 pixels of log, but never below the client
    // width the fixed panel geometry was laid out for.
    setMinimumSize(kClientWidth, kTopPanelHeight + 40);
    // The first paint shows whatever the pager already holds, before the window is ever shown.
    Refresh();
}

void PagerWindow::BuildControls() {
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    QFont bold = small;
    bold.setBold(true);

    // Highlight-coloured window; labels and buttons in the window colour, the three text boxes
    // in the window colour on the frame colour (white on black in the usual scheme).
    const QPalette system = palette();
    QPalette window = system;
    window.setColor(QPalette::Window, system.color(QPalette::Highlight));
    window.setColor(QPalette::WindowText, system.color(QPalette::Base));
    window.setColor(QPalette::ButtonText, system.color(QPalette::Base));
    window.setColor(QPalette::Button, system.color(QPalette::Highlight));
    setPalette(window);
    setAutoFillBackground(true);
    // Derived from the system palette, not from the window's, so the boxes keep every other system
    // role.
    QPalette boxes = system;
    boxes.setColor(QPalette::Base, system.color(QPalette::WindowText));
    boxes.setColor(QPalette::Text, system.color(QPalette::Base));

    auto* top = new QWidget(this);
    top->setFixedHeight(kTopPanelHeight);
    // The boxes start right of the wider label, whatever the font makes of it.
    const QFontMetrics bold_metrics(bold);
    const int labels_width = std::max(bold_metrics.horizontalAdvance(QStringLiteral("Send to:")),
                                      bold_metrics.horizontalAdvance(QStringLiteral("Message:")));
    // For example, with both labels measuring 50 pixels, the boxes start at 58 and the memo is
    // min(236, 302 - 4 - 58 = 240) = 236 wide.
    const int boxes_left = 4 + labels_width + 4;
    // The cap keeps the memo ending at least 4 pixels short of the right edge when the labels are
    // wide.
    const int memo_width = std::min(236, kClientWidth - 4 - boxes_left);

    auto* send_to = new QLabel(QStringLiteral("Send to:"), top);
    send_to->setFont(bold);
    send_to->setGeometry(4, 4, labels_width, 21);

    edit_to_ = new QLineEdit(top);
    edit_to_->setObjectName(QStringLiteral("EditTo"));
    edit_to_->setGeometry(boxes_left, 4, 129, 21);
    edit_to_->setPalette(boxes);

    auto make_button = [&](const char* name, const char* caption, int left) {
        auto* button = new QToolButton(top);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromLatin1(caption));
        button->setAutoRaise(true);
        button->setGeometry(left, 4, 48, 21);
        return button;
    };
    // The buttons sit 4 pixels past the 129-pixel recipient box, 50 apart, leaving 2 pixels
    // between the 48-pixel buttons; with boxes_left 58, Send spans 191 to 239 and Clear spans 241
    // to 289.
    const int buttons_left = boxes_left + 129 + 4;
    send_ = make_button("SpeedButtonRun", "Send", buttons_left);
    clear_ = make_button("SpeedButton2", "Clear", buttons_left + 50);

    auto* message = new QLabel(QStringLiteral("Message:"), top);
    message->setFont(bold);
    message->setGeometry(4, 26, labels_width, 21);

    memo_msg_ = new QPlainTextEdit(top);
    memo_msg_->setObjectName(QStringLiteral("MemoMsg"));
    memo_msg_->setGeometry(boxes_left, 26, memo_width, 57);
    memo_msg_->setPalette(boxes);
    // Tab moves on instead of typing a tab into the message.
    memo_msg_->setTabChangesFocus(true);

    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("RxRichEditMsg"));
    log_->setReadOnly(true);
    log_->setPalette(boxes);
    // Tab skips the log; only a click focuses it.
    log_->setFocusPolicy(Qt::ClickFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(log_, 1);

    // The filters send every event of the two boxes through eventFilter first, so Enter can be
    // swallowed before the widgets handle it.
    edit_to_->installEventFilter(this);
    memo_msg_->installEventFilter(this);

    // textEdited fires only for the user's typing, not for setText, so Refresh's changes to this
    // box need no painting_ check.
    connect(edit_to_, &QLineEdit::textEdited, this,
            [this](const QString& to) { pager_.SetRecipient(text_.FromQString(to)); });
    // textChanged also fires for setPlainText, so the painting_ check keeps Refresh from writing
    // the pager's own message back to it.
    connect(memo_msg_, &QPlainTextEdit::textChanged, this, [this] {
        if (!painting_) pager_.SetMessage(text_.FromQString(memo_msg_->toPlainText()));
    });
    // Refresh follows the action so that whatever Send changed in the pager's state is painted at
    // once.
    connect(send_, &QToolButton::clicked, this, [this] {
        boundary_.Run([this] { pager_.Send(); });
        Refresh();
    });
    connect(clear_, &QToolButton::clicked, this, [this] {
        boundary_.Run([this] { pager_.Clear(); });
        Refresh();
    });
}

void PagerWindow::Refresh() {
    const PagerState& pager = pager_.State();
    // The flag stays set across every widget change below, the log included.
    painting_ = true;
    const QString to = text_.ToQString(pager.recipient);
    // The text is set only when it differs, so a box the user is typing in keeps its cursor.
    if (edit_to_->text() != to) edit_to_->setText(to);
    const QString memo = text_.ToQString(pager.message);
    if (memo_msg_->toPlainText() != memo) {
        memo_msg_->setPlainText(memo);
        // After a replacement, the cursor goes to the end so further typing appends.
        memo_msg_->moveCursor(QTextCursor::End);
    }
    RefreshLog();
    painting_ = false;
}

void PagerWindow::RefreshLog() {
    // The log only grows, or is emptied by "Clear": new entries are appended, anything else
    // rebuilds it.
    const std::vector<std::string>& log = pager_.State().log;
    // Only the last entry shown is checked. With 3 lines shown, the last being "c", and a log of
    // a, b, c, d, entry 2 equals "c" and only "d" is appended; a log shorter than what is shown,
    // or with a different third entry, is rebuilt.
    const bool extends =
        log_lines_ <= log.size() && (log_lines_ == 0 || log[log_lines_ - 1] == last_entry_);
    if (!extends) {
        log_->clear();
        log_lines_ = 0;
    }
    for (; log_lines_ < log.size(); ++log_lines_)
        log_->appendPlainText(text_.ToQString(log[log_lines_]));
    // On an empty log, last_entry_ keeps its old value, which is harmless because log_lines_ of 0
    // skips the comparison.
    if (log_lines_ > 0) last_entry_ = log[log_lines_ - 1];
}

void PagerWindow::ShowAndActivate() {
    // The window is centred only on its first show; later shows leave it wherever it was.
    if (!placed_) {
        placed_ = true;
        // The window's centre is put on the centre of the screen's available area; with no screen,
        // it is not moved.
        if (const QScreen* desktop = screen())
            move(desktop->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void PagerWindow::FocusMemo() {
    memo_msg_->setFocus(Qt::OtherFocusReason);
}

bool PagerWindow::event(QEvent* event) {
    // The pager is told of the activation, and the event still goes on to QWidget unconsumed.
    if (event->type() == QEvent::WindowActivate)
        boundary_.Run([this] { pager_.OnWindowActivated(); });
    return QWidget::event(event);
}

bool PagerWindow::eventFilter(QObject* watched, QEvent* event) {
    // A true return from the key handlers consumes the event, so the box never sees it.
    if (watched == edit_to_) return RecipientKey(event);
    if (watched == memo_msg_) return MessageKey(event);
    return QWidget::eventFilter(watched, event);
}

bool PagerWindow::RecipientKey(QEvent* event) {
    // Every Enter press is swallowed here; only one that types a carriage return moves the focus
    // on, and any other Enter does nothing.
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!IsEnterKey(key)) return false;
    if (TypesCarriageReturn(key)) FocusMemo();
    return true;
}

bool PagerWindow::MessageKey(QEvent* event) {
    // Both press and release matter: the press sends and the release empties the box.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!IsEnterKey(key)) return false;
    // A held key sends once: its repeats neither send nor empty the box.
    if (key->isAutoRepeat()) return true;
    if (event->type() == QEvent::KeyPress) {
        // The line break is never typed: Enter sends, and the release empties the box anyway.
        if (TypesCarriageReturn(key)) boundary_.Run([this] { pager_.Send(); });
    } else {
        // The release of Enter, with any modifier, empties the box: it takes away the line
        // break the key would have put there after the message was sent.
        boundary_.Run([this] { pager_.OnEnterReleased(); });
    }
    // Each handled Enter ends with a repaint, so a sent or emptied message shows at once.
    Refresh();
    return true;
}

}  // namespace hangarnet
