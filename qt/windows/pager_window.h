#pragma once
// The pager window: private messages to one user and the log of the run's pager messages. It
// forwards typing and keys to the pager and paints its state. It lives for the whole run;
// closing it only hides it.

#include <QWidget>

#include <cstddef>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace hangarnet {

class CodePageText;
class EventBoundary;
class Pager;

class PagerWindow : public QWidget {
    Q_OBJECT
  public:
    PagerWindow(Pager& pager, const CodePageText& text, EventBoundary& boundary,
                QWidget* parent = nullptr);

    // Paints the recipient, the message box and the log from the pager's state.
    void Refresh();
    // Shows the window (centred on the desktop the first time), in front and active.
    void ShowAndActivate();
    // Puts the input focus into the message box.
    void FocusMemo();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    bool RecipientKey(QEvent* event);
    bool MessageKey(QEvent* event);
    void RefreshLog();

    Pager& pager_;
    const CodePageText& text_;
    EventBoundary& boundary_;

    QLineEdit* edit_to_ = nullptr;
    QPlainTextEdit* memo_msg_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QToolButton* send_ = nullptr;
    QToolButton* clear_ = nullptr;

    std::size_t log_lines_ = 0;  // log entries on screen
    std::string last_entry_;     // the last of them
    bool painting_ = false;      // widget changes made by Refresh are not the user's typing
    bool placed_ = false;
};

}  // namespace hangarnet
