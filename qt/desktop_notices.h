#pragma once
// The client's notices on the desktop. While the player looks elsewhere (the main window
// minimised, or no window of the program active) a notice becomes a desktop notification and
// the main window's urgency hint; while they look at the program it shows nothing, as the
// window says it all. Clicking a notification brings the main window back, and for a pager
// message asks for the pager. Coming back to the program takes the notifications off the
// screen: what they said is in the window now.

#include <QObject>

#include <memory>
#include <string_view>

#include "core/ports/notifier.h"
#include "platform/qt/desktop_notifier.h"

class QWidget;

namespace hangarnet {

class CodePageText;

class DesktopNotices : public QObject, public Notifier {
    Q_OBJECT
  public:
    DesktopNotices(QWidget& window, const CodePageText& text,
                   std::unique_ptr<DesktopNotifier> notifier);
    ~DesktopNotices() override;

    void Notify(Notice notice, std::string_view title, std::string_view text) override;

    // Longest body sent, in characters; a notification is read at a glance.
    static constexpr int kBodyLimit = 300;

  Q_SIGNALS:
    // The player clicked the notification of a pager message.
    void pagerWanted();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool PlayerLooksElsewhere() const;
    void OnActivated(DesktopNotifier::Kind kind);

    QWidget& window_;
    const CodePageText& text_;
    std::unique_ptr<DesktopNotifier> notifier_;
    bool urgent_ = false;  // the urgency hint is set
};

}  // namespace hangarnet
