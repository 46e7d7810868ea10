#pragma once
// Minimises the whole application and tells when it comes back: the event the restore check
// runs on, on every window system (the rule is RestoreDetector's). Under X11 the window manager
// brings the other windows back with the main window, as they belong to it. A Wayland compositor
// minimises each window on its own and shows only the one the user picks, and a client cannot
// ask for a window back: the windows the program minimised are shown anew once the restore is
// seen.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

#include "core/restore_detector.h"

class QWidget;
class QWindow;

namespace hangarnet {

class RestoreWatch : public QObject {
    Q_OBJECT
  public:
    explicit RestoreWatch(QWidget* main_window);

    // Every shown window of the program leaves the screen, the main window last.
    void MinimiseApplication();

  Q_SIGNALS:
    // The application came back from being minimised. Emitted from inside the window system's
    // event; connect queued to act after it.
    void restored();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnFocusWindowChanged(QWindow* window);
    static void ShowAnew(const QList<QPointer<QWidget>>& windows);
    std::chrono::milliseconds Now() const;

    QWidget* main_window_;
    RestoreDetector detector_;
    QElapsedTimer clock_;
    QList<QPointer<QWidget>> minimised_windows_;  // the other windows the program minimised
};

}  // namespace hangarnet
