#pragma once
// The pager window (FormPager): private messages to one user and the log of the run's pager
// messages. It forwards typing and keys to the Lobby's pager handlers and paints lobby.pager().
// It lives for the whole run; closing it only hides it.

#include <QWidget>

#include <cstddef>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace hangarnet {

class CodePageText;
class ErrorPresenter;
class Lobby;

class TFormPager : public QWidget {
    Q_OBJECT
  public:
    TFormPager(Lobby& lobby, const CodePageText& text, ErrorPresenter& errors,
               QWidget* parent = nullptr);

    // Paints the recipient, the message box and the log from lobby.pager().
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
    bool EditToKey(QEvent* event);
    bool MemoMsgKey(QEvent* event);
    void RefreshLog();

    Lobby& lobby_;
    const CodePageText& text_;
    ErrorPresenter& errors_;

    QLineEdit* edit_to_ = nullptr;
    QPlainTextEdit* memo_msg_ = nullptr;
    QPlainTextEdit* log_ = nullptr;  // RxRichEditMsg
    QToolButton* send_ = nullptr;    // SpeedButtonRun
    QToolButton* clear_ = nullptr;   // SpeedButton2

    std::size_t log_lines_ = 0;  // log entries on screen
    std::string last_entry_;     // the last of them
    bool painting_ = false;      // widget changes made by Refresh are not the user's typing
    bool placed_ = false;
};

}  // namespace hangarnet
