// The main window as the client's views: painting the controls from the parts' state, the boxes,
// the menus and the other windows.

#include <QColorDialog>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "qt/main_window.h"

#include "platform/qt/code_page_text.h"
#include "qt/restore_watch.h"
#include "qt/widgets/colour_swatch.h"
#include "qt/widgets/plain_text.h"
#include "qt/widgets/position_bar.h"
#include "qt/widgets/seat_grid_widget.h"
#include "qt/widgets/skin_button.h"
#include "qt/widgets/skin_label.h"
#include "qt/widgets/user_list_widget.h"
#include "qt/windows/message_boxes.h"
#include "qt/windows/pager_window.h"
#include "qt/windows/room_setup_dialog.h"
#include "qt/windows/stat_window.h"

namespace hangarnet {

namespace {

QString Plain(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void MainWindow::RepaintGrid(int grid_tag) {
    if (IsGrid(grid_tag)) seat_grids[static_cast<std::size_t>(grid_tag)]->Refresh();
}

void MainWindow::ShowSlotName(int slot, std::string_view name) {
    if (!IsSlot(slot)) return;
    SkinLabel* label = slot_labels[static_cast<std::size_t>(slot)];
    // A name longer than its place is cut with an ellipsis; the whole name is in the tooltip.
    const QString text = ToText(name);
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : PlainToolTip(text));
}

void MainWindow::RepaintUserList() {
    user_list->RepaintIfChanged();
}

void MainWindow::SyncText(QLineEdit* edit, const std::string& bytes) {
    // Set only when it differs, so the caret stays where the user has it.
    if (FromText(edit->text()) != bytes) edit->setText(ToText(bytes));
}

void MainWindow::LoginChanged() {
    const LoginFields& login = client_->session().Login();
    SyncText(nick_edit, login.nick);
    SyncText(password_edit, login.password);
    nick_edit->setEnabled(login.nick_editable);
    connect_button->setEnabled(login.connect_enabled);
    disconnect_button->setEnabled(login.disconnect_enabled);
}

void MainWindow::InputChanged() {
    const Chat& chat = client_->chat();
    SyncText(chat_edit, chat.Input());
    const QColor colour = ToQColor(chat.InputColour());
    colour_swatch->SetFill(colour);
    QPalette palette = chat_edit->palette();
    if (palette.color(QPalette::Text) != colour) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Text, colour);
        chat_edit->setPalette(palette);
    }
}

void MainWindow::SelectionChanged() {
    list_position_bar->SetValue(client_->user_list().PositionBar());
    user_list->FollowSelection();
}

void MainWindow::PagerChanged() {
    pager_button->SetLatched(client_->pager().State().unread);
    if (pager_window_) pager_window_->Refresh();
}

void MainWindow::ShowWarning(std::string_view text) {
    // Not modal: this may be asked for from inside a socket notification.
    boxes_->ShowWarning(text);
}

void MainWindow::ShowError(std::string_view text) {
    if (close_done_) {
        const QString message = Plain(text);
        close_errors_.append(message);
        qWarning("hangarnet: %s", qPrintable(message));
        return;
    }
    errors_->ShowError(text);
}

QMessageBox* MainWindow::ErrorBox() const {
    return errors_->Box();
}

bool MainWindow::Confirm(std::string_view text) {
    return boxes_->Confirm(text);
}

void MainWindow::OpenSeatMenu(bool kick_enabled) {
    seat_menu->actions().first()->setEnabled(kick_enabled);
    seat_menu->popup(QCursor::pos());
}

void MainWindow::OpenUserMenu() {
    user_menu->popup(QCursor::pos());
}

void MainWindow::ShowRoomWindow() {
    Room().ExecAt(QCursor::pos());
}

std::optional<Colour> MainWindow::ChooseColour() {
    // The dialog opens on the colour last chosen in it, not on the current chat colour.
    const QColor chosen = QColorDialog::getColor(last_chosen_colour_, this);
    if (!chosen.isValid()) return std::nullopt;
    last_chosen_colour_ = chosen;
    return FromQColor(chosen);
}

void MainWindow::ShowPagerWindow() {
    Pager().ShowAndActivate();
}

bool MainWindow::PagerWindowVisible() const {
    return pager_window_ && pager_window_->isVisible();
}

void MainWindow::FocusPagerMessage() {
    Pager().FocusMemo();
}

void MainWindow::ShowStatWindow() {
    Stats().ShowOrRaise();
}

void MainWindow::FocusNick() {
    nick_edit->setFocus(Qt::ActiveWindowFocusReason);
}

void MainWindow::FocusUserList() {
    user_list->setFocus(Qt::OtherFocusReason);
}

void MainWindow::MinimiseApplication() {
    restore_watch_->MinimiseApplication();
}

}  // namespace hangarnet
