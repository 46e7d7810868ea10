#pragma once
// The program's message boxes. Warnings open without a nested event loop, so the core may ask for
// them from inside a socket notification; the Yes/No question is modal and only asked from the
// user's own actions; errors that escape a handler are shown by ErrorPresenter after the handler
// has returned, one box for a whole flood.

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <string_view>
#include <vector>

class QWidget;

namespace hangarnet {

class CodePageText;

inline constexpr char kWarningCaption[] = "Warning";
inline constexpr char kConfirmCaption[] = "Confirm";
inline constexpr char kErrorCaption[] = "Error";

class MessageBoxes {
  public:
    // `owner` is the window the boxes belong to (the main window); text is lobby bytes.
    MessageBoxes(const CodePageText& text, QWidget* owner);

    // A warning box with an OK button; returns at once. A warning with the same text that is
    // still open is brought to the front instead of opening another one.
    void ShowWarning(std::string_view text);
    void ShowWarningText(const QString& text);

    // A modal question with Yes and No; true for Yes. Closing the box counts as No.
    bool Confirm(std::string_view text);
    bool ConfirmText(const QString& text);

  private:
    const CodePageText& text_;
    QPointer<QWidget> owner_;
    std::vector<QPointer<QMessageBox>> warnings_;
};

// Collects errors and shows them once control is back in the event loop, in a box without a
// nested loop. While that box is open, later errors only raise its count, which the box shows
// once per turn of the event loop: a flood of errors costs one box and a counter.
class ErrorPresenter : public QObject {
    Q_OBJECT
  public:
    ErrorPresenter(const CodePageText& text, QWidget* owner);
    ~ErrorPresenter() override;

    // Error texts from the core: UTF-8 when they are valid UTF-8 (paths, system messages),
    // otherwise lobby bytes in the code page.
    void ShowError(std::string_view text);
    void ShowErrorText(const QString& text);

    // The open error box, if any.
    QMessageBox* Box() const { return box_; }

  private:
    void CountAnother();
    void Present();
    QString BoxText() const;

    const CodePageText& text_;
    QPointer<QWidget> owner_;
    QMessageBox* box_ = nullptr;  // the open box; cleared when it closes or goes away
    QString first_;               // the first error since the box opened
    int count_ = 0;               // errors since the box opened, the first included
    bool scheduled_ = false;
};

}  // namespace hangarnet
