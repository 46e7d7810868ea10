#include "qt/desktop_notices.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "platform/qt/code_page_text.h"
#include "platform/qt/urgency_hint.h"

namespace hangarnet {

namespace {

DesktopNotifier::Kind KindOf(Notice notice) {
    switch (notice) {
        case Notice::PagerMessage:
            return DesktopNotifier::Kind::PagerMessage;
        case Notice::GameStarting:
            return DesktopNotifier::Kind::GameStarting;
        case Notice::KickedFromSlot:
            break;
    }
    return DesktopNotifier::Kind::KickedFromSlot;
}

// The lobby's bytes as readable text, cut to a glance. Only a head of the bytes is converted: a
// character takes at most two bytes in the code pages, so four bytes a character leave more than
// the limit, and whatever a cut through a character makes of the end is cut away again.
QString CutForAGlance(const CodePageText& code_page, std::string_view bytes) {
    const std::size_t head = 4 * static_cast<std::size_t>(DesktopNotices::kBodyLimit);
    QString text = code_page.ToQString(bytes.substr(0, head));
    if (text.size() <= DesktopNotices::kBodyLimit) return text;
    text.truncate(DesktopNotices::kBodyLimit - 1);
    // Never half a surrogate pair.
    if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
    return text + QChar(0x2026);
}

}  // namespace

DesktopNotices::DesktopNotices(QWidget& window, const CodePageText& text,
                               std::unique_ptr<DesktopNotifier> notifier)
    : window_(window), text_(text), notifier_(std::move(notifier)) {
    connect(notifier_.get(), &DesktopNotifier::Activated, this, &DesktopNotices::OnActivated);
    window_.installEventFilter(this);
}

DesktopNotices::~DesktopNotices() = default;

bool DesktopNotices::PlayerLooksElsewhere() const {
    return window_.isMinimized() || QApplication::activeWindow() == nullptr;
}

void DesktopNotices::Notify(Notice notice, std::string_view title, std::string_view text) {
    if (!PlayerLooksElsewhere()) return;
    notifier_->Notify(KindOf(notice), CutForAGlance(text_, title), CutForAGlance(text_, text));
    // The taskbar marks the window until the player comes back to it; set once, however many
    // notices come meanwhile.
    if (urgent_) return;
    if (QWindow* handle = window_.windowHandle()) SetUrgencyHint(*handle, true);
    urgent_ = true;
}

void DesktopNotices::OnActivated(DesktopNotifier::Kind kind) {
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
    if (kind == DesktopNotifier::Kind::PagerMessage) Q_EMIT pagerWanted();
}

bool DesktopNotices::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowActivate) {
        if (QWindow* handle = window_.windowHandle(); handle && urgent_)
            SetUrgencyHint(*handle, false);
        urgent_ = false;
        for (const auto kind :
             {DesktopNotifier::Kind::PagerMessage, DesktopNotifier::Kind::GameStarting,
              DesktopNotifier::Kind::KickedFromSlot})
            notifier_->Withdraw(kind);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace hangarnet
