// The main window as the lobby's Screen: painting the controls from the lobby's state, the boxes,
// the menus and the other windows.

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "qt/windows/pager_window.h"
#include "qt/windows/smiley_picker.h"
#include "qt/windows/room_setup_dialog.h"
#include "qt/windows/stat_window.h"
#include "qt/main_window.h"
#include "qt/windows/message_boxes.h"
#include "qt/widgets/seat_grid_widget.h"
#include "qt/widgets/colour_swatch.h"
#include "qt/widgets/user_list_widget.h"
#include "qt/widgets/skin_button.h"
#include "qt/widgets/skin_label.h"
#include "qt/widgets/position_bar.h"

namespace hangarnet {

namespace {

QString Plain(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void TFormMain::RepaintGrid(int grid_tag) {
    if (IsGrid(grid_tag)) DG[static_cast<std::size_t>(grid_tag)]->Refresh();
}

void TFormMain::ShowSlotName(int slot, std::string_view name) {
    if (IsSlot(slot)) VsLabelG[static_cast<std::size_t>(slot)]->setText(ToText(name));
}

void TFormMain::RepaintUserList() {
    RxDrawGridAll->update();
}

void TFormMain::StateChanged() {
    // Texts are set only when they differ, so the caret stays where the user has it.
    const auto sync = [this](QLineEdit* edit, const std::string& bytes) {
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
    if (palette.color(QPalette::Text) != colour) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Text, colour);
        EditChat->setPalette(palette);
    }

    VsProgressBar1->SetValue(lobby_->user_list().VsProgressBar1);
    RxDrawGridAll->FollowSelection();
    if (form_pager_) form_pager_->Refresh();
    if (form_stat_) form_stat_->Refresh();
    Q_EMIT stateChanged();
}

void TFormMain::ShowWarning(std::string_view text) {
    // Not modal: this may be asked for from inside a socket notification.
    boxes_->ShowWarning(text);
}

void TFormMain::ShowError(std::string_view text) {
    if (close_done_) {
        const QString message = Plain(text);
        close_errors_.append(message);
        qWarning("hangarnet: %s", qPrintable(message));
        return;
    }
    errors_->ShowError(text);
}

QMessageBox* TFormMain::ErrorBox() const {
    return errors_->Box();
}

bool TFormMain::Confirm(std::string_view text) {
    return boxes_->Confirm(text);
}

void TFormMain::OpenSeatMenu(bool kick_enabled) {
    PopupMenu->actions().first()->setEnabled(kick_enabled);
    PopupMenu->popup(QCursor::pos());
}

void TFormMain::OpenUserMenu() {
    PopupMenuAll->popup(QCursor::pos());
}

void TFormMain::ShowRoomWindow() {
    if (form_run_) form_run_->ExecAt(QCursor::pos());
}

std::optional<Colour> TFormMain::ChooseColour() {
    // The dialog opens on the colour last chosen in it, not on the current chat colour.
    const QColor chosen = QColorDialog::getColor(last_chosen_colour_, this);
    if (!chosen.isValid()) return std::nullopt;
    last_chosen_colour_ = chosen;
    return FromQColor(chosen);
}

void TFormMain::ShowPagerWindow() {
    if (form_pager_) form_pager_->ShowAndActivate();
}

bool TFormMain::PagerWindowVisible() const {
    return form_pager_ && form_pager_->isVisible();
}

void TFormMain::FocusPagerMessage() {
    if (form_pager_) form_pager_->FocusMemo();
}

void TFormMain::ShowStatWindow() {
    if (form_stat_) form_stat_->ShowOrRaise();
}

void TFormMain::FocusNick() {
    EditNick->setFocus(Qt::ActiveWindowFocusReason);
}

void TFormMain::FocusUserList() {
    RxDrawGridAll->setFocus(Qt::OtherFocusReason);
}

void TFormMain::MinimiseApplication() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != this && !qobject_cast<QMenu*>(window))
            window->showMinimized();
    }
    showMinimized();
}

}  // namespace hangarnet
