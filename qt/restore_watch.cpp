#include "qt/restore_watch.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "qt/window_system.h"

namespace hangarnet {

RestoreWatch::RestoreWatch(QWidget* main_window)
    : QObject(main_window),
      main_window_(main_window),
      detector_(WindowSystemReportsMinimisedState()) {
    clock_.start();
    main_window_->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &RestoreWatch::OnFocusWindowChanged);
}

std::chrono::milliseconds RestoreWatch::Now() const {
    return std::chrono::milliseconds(clock_.elapsed());
}

void RestoreWatch::MinimiseApplication() {
    minimised_windows_.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != main_window_ && !qobject_cast<QMenu*>(window)) {
            window->showMinimized();
            minimised_windows_.append(window);
        }
    }
    main_window_->showMinimized();
    detector_.OnMinimisedByProgram(Now());
}

bool RestoreWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == main_window_ && event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (detector_.OnMinimisedStateChanged(change->oldState() & Qt::WindowMinimized,
                                              main_window_->windowState() & Qt::WindowMinimized))
            Q_EMIT restored();
    }
    return QObject::eventFilter(watched, event);
}

void RestoreWatch::OnFocusWindowChanged(QWindow* window) {
    if (window == nullptr || !detector_.OnWindowActivated(Now())) return;
    // Only a new surface leaves the compositor's minimised state: each window the program
    // minimised is hidden and shown again, after the focus change, which this moves again. The
    // main window too when the activation was another window's: the user chose that one, or
    // the compositor gave the keyboard to a window it still hides.
    QList<QPointer<QWidget>> windows;
    windows.swap(minimised_windows_);
    if (window != main_window_->windowHandle()) windows.prepend(main_window_);
    QTimer::singleShot(0, this, [windows] { ShowAnew(windows); });
    Q_EMIT restored();
}

void RestoreWatch::ShowAnew(const QList<QPointer<QWidget>>& windows) {
    for (const QPointer<QWidget>& window : windows) {
        // A modal window stays as it is: hiding it would end the loop that runs it.
        if (!window || !window->isVisible() || window->isModal()) continue;
        window->hide();
        window->show();
    }
}

}  // namespace hangarnet
