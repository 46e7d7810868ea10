// The main window as the lobby's Screen: painting the controls from the lobby's state, the boxes,
// the menus and the other windows.

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "chat/fSmile.h"
#include "chat/form_pager.h"
#include "game/form_run.h"
#include "stats/fStat.h"
#include "ui/main_window.h"
#include "ui/seat_grid_widget.h"
#include "ui/shape_color.h"
#include "ui/user_list_widget.h"
#include "ui/vs_button.h"
#include "ui/vs_label.h"
#include "ui/vs_progress_bar.h"

namespace hangarnet {

namespace {

// Reads the bytes as UTF-8; used for error texts, both boxed and logged.
QString Plain(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void TFormMain::RepaintGrid(int grid_tag) {
    // The tag is checked before indexing DG, so a tag outside the grids is ignored.
    if (IsGrid(grid_tag)) DG[static_cast<std::size_t>(grid_tag)]->Refresh();
}

void TFormMain::ShowSlotName(int slot, std::string_view name) {
    // Slots outside the valid range are ignored rather than indexing past VsLabelG.
    if (IsSlot(slot)) VsLabelG[static_cast<std::size_t>(slot)]->setText(ToText(name));
}

void TFormMain::RepaintUserList() {
    RxDrawGridAll->update();
}

// Repaints every bound control from the lobby's current state, so it can be called after any
// change, in any number.
void TFormMain::StateChanged() {
    // Texts are set only when they differ, so the caret stays where the user has it.
    const auto sync = [this](QLineEdit* edit, const std::string& bytes) {
        // Compares in byte form via FromText, so an unchanged text is never reset.
        if (FromText(edit->text()) != bytes) edit->setText(ToText(bytes));
    };
    const LoginControls& login = lobby_->login();
    sync(EditNick, login.EditNick);
    sync(EditPass, login.EditPass);
    EditNick->setEnabled(login.EditNickEnabled);
    VsButtonConn->setEnabled(login.VsButtonConnEnabled);
    VsButtonDisco->setEnabled(login.VsButtonDiscoEnabled);
    VsButtonPager->SetLatched(lobby_->pager().VsButtonPagerDown);

    const ChatInput& input = lobby_->chat_input();
    sync(EditChat, input.EditChat);
    const QColor colour = ToQColor(input.ShapeColor);
    ShapeColor->SetFill(colour);
    QPalette palette = EditChat->palette();
    // The palette is replaced only when the text colour differs, and in all three groups, so the
    // field keeps the chat colour when inactive or disabled.
    if (palette.color(QPalette::Text) != colour) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Text, colour);
        EditChat->setPalette(palette);
    }

    VsProgressBar1->SetValue(lobby_->user_list().VsProgressBar1);
    RxDrawGridAll->FollowSelection();
    if (form_pager_) form_pager_->Refresh();
    if (form_stat_) form_stat_->Refresh();
    // Emitted last, so listeners see controls and child windows already refreshed.
    Q_EMIT stateChanged();
}

void TFormMain::ShowWarning(std::string_view text) {
    // Not modal: this may be asked for from inside a socket notification.
    auto* box =
        new QMessageBox(QMessageBox::Warning, "Warning", ToText(text), QMessageBox::Ok, this);
    // The box deletes itself when closed, and show returns at once.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void TFormMain::ShowError(std::string_view text) {
    const QString message = Plain(text);
    // After close_done_, errors are only kept and logged, never boxed.
    if (close_done_) {
        close_errors_.append(message);
        qWarning("hangarnet: %s", qPrintable(message));
        return;
    }
    errors_.append(message);
    // Only the first error of a burst schedules the zero-delay call; later ones just append, so
    // errors raised in the same event-loop turn share one box.
    if (errors_scheduled_) return;
    errors_scheduled_ = true;
    QTimer::singleShot(0, this, [this] { ShowPendingErrors(); });
}

void TFormMain::ShowPendingErrors() {
    // One box, however many errors came: it names the first and counts the others.
    errors_scheduled_ = false;
    // errors_ is cleared only when the box is finished, so errors arriving while it is open update
    // its text: three errors show the first plus "(2 more errors)".
    if (errors_.isEmpty()) return;
    QString text = errors_.first();
    if (errors_.size() > 1) text += QString("\n\n(%1 more errors)").arg(errors_.size() - 1);
    if (!error_box_) {
        error_box_ = new QMessageBox(QMessageBox::Critical, "Error", text, QMessageBox::Ok, this);
        error_box_->setAttribute(Qt::WA_DeleteOnClose);
        error_box_->setModal(false);
        connect(error_box_, &QMessageBox::finished, this, [this] { errors_.clear(); });
        error_box_->show();
    } else {
        error_box_->setText(text);
    }
}

bool TFormMain::Confirm(std::string_view text) {
    // Modal; any answer but Yes gives false.
    return QMessageBox::question(this, "Confirm", ToText(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TFormMain::OpenSeatMenu(bool kick_enabled) {
    // Only the menu's first action follows kick_enabled; both menus pop up at the mouse pointer
    // without blocking.
    PopupMenu->actions().first()->setEnabled(kick_enabled);
    PopupMenu->popup(QCursor::pos());
}

void TFormMain::OpenUserMenu() {
    PopupMenuAll->popup(QCursor::pos());
}

void TFormMain::ShowRoomWindow() {
    if (form_run_) form_run_->ShowModal();
}

std::optional<Colour> TFormMain::ChooseColour() {
    // The dialog opens on the colour last chosen in it, not on the current chat colour.
    const QColor chosen = QColorDialog::getColor(last_chosen_colour_, this);
    // A cancelled dialog returns an invalid colour, giving nullopt and leaving the last chosen
    // colour as it was.
    if (!chosen.isValid()) return std::nullopt;
    last_chosen_colour_ = chosen;
    return FromQColor(chosen);
}

void TFormMain::ShowPagerWindow() {
    if (!form_pager_) return;
    // The pager window is also activated to take focus; the stat window below is only raised.
    form_pager_->show();
    form_pager_->raise();
    form_pager_->activateWindow();
}

bool TFormMain::PagerWindowVisible() const {
    return form_pager_ && form_pager_->isVisible();
}

void TFormMain::FocusPagerMessage() {
    if (form_pager_) form_pager_->FocusMessage();
}

void TFormMain::ShowStatWindow() {
    if (!form_stat_) return;
    form_stat_->show();
    form_stat_->raise();
}

void TFormMain::FocusNick() {
    EditNick->setFocus(Qt::ActiveWindowFocusReason);
}

void TFormMain::FocusUserList() {
    RxDrawGridAll->setFocus(Qt::OtherFocusReason);
}

void TFormMain::MinimiseApplication() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Visible top-level windows other than this one and open menus are minimised first, then
        // the main window itself.
        if (window->isVisible() && window != this && !qobject_cast<QMenu*>(window))
            window->showMinimized();
    }
    showMinimized();
}

}  // namespace hangarnet
