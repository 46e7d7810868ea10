#include "qt/windows/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringDecoder>
#include <QTimer>

#include "platform/qt/code_page_text.h"

namespace hangarnet {

namespace {

// A box opened while a modal window runs must belong to that window, or the modal window
// would block it and the user could not dismiss it.
QWidget* BoxParent(QWidget* owner) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return owner;
}

QMessageBox* OpenModeless(QMessageBox::Icon icon, const char* caption, const QString& text,
                          QWidget* owner) {
    auto* box = new QMessageBox(icon, QString::fromLatin1(caption), QString(), QMessageBox::Ok,
                                BoxParent(owner));
    // Box texts come from the lobby, the network and the file system: never markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

}  // namespace

MessageBoxes::MessageBoxes(const CodePageText& text, QWidget* owner) : text_(text), owner_(owner) {}

void MessageBoxes::ShowWarning(std::string_view text) {
    ShowWarningText(text_.ToQString(text));
}

void MessageBoxes::ShowWarningText(const QString& text) {
    std::erase_if(warnings_, [](const QPointer<QMessageBox>& box) { return box.isNull(); });
    for (const QPointer<QMessageBox>& box : warnings_) {
        if (box->isVisible() && box->text() == text) {
            box->raise();
            box->activateWindow();
            return;
        }
    }
    warnings_.emplace_back(OpenModeless(QMessageBox::Warning, kWarningCaption, text, owner_));
}

bool MessageBoxes::Confirm(std::string_view text) {
    return ConfirmText(text_.ToQString(text));
}

bool MessageBoxes::ConfirmText(const QString& text) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kConfirmCaption), QString(),
                    QMessageBox::Yes | QMessageBox::No, BoxParent(owner_));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

ErrorPresenter::ErrorPresenter(const CodePageText& text, QWidget* owner)
    : text_(text), owner_(owner) {}

ErrorPresenter::~ErrorPresenter() {
    delete box_;
}

void ErrorPresenter::ShowError(std::string_view text) {
    // In a flood only the first text is shown; the others cost a count.
    if (count_ > 0) {
        CountAnother();
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    ShowErrorText(utf8.hasError() ? text_.ToQString(text) : decoded);
}

void ErrorPresenter::ShowErrorText(const QString& text) {
    if (count_ == 0) first_ = text;
    CountAnother();
}

void ErrorPresenter::CountAnother() {
    ++count_;
    // Shown from the event loop, after the handler that failed has returned; an open box gets
    // its count brought up to date once per turn, however many errors the turn had.
    if (!scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, &ErrorPresenter::Present);
    }
}

void ErrorPresenter::Present() {
    scheduled_ = false;
    if (count_ == 0) return;
    if (box_) {
        box_->setText(BoxText());
        return;
    }
    QMessageBox* box = OpenModeless(QMessageBox::Critical, kErrorCaption, BoxText(), owner_);
    box_ = box;
    // Closed by the user, or gone with the window it belongs to: the next error opens a new box.
    auto closed = [this, box] {
        if (box_ != box) return;
        box_ = nullptr;
        count_ = 0;
        first_.clear();
    };
    connect(box, &QMessageBox::finished, this, closed);
    connect(box, &QObject::destroyed, this, closed);
}

QString ErrorPresenter::BoxText() const {
    if (count_ <= 1) return first_;
    const int more = count_ - 1;
    return first_ + QStringLiteral("\n\n") +
           (more == 1 ? QStringLiteral("1 more error followed.")
                      : QStringLiteral("%1 more errors followed.").arg(more));
}

}  // namespace hangarnet
