// The main window: its controls at their places over the skin, the bindings of their events to
// the client's parts, and the window's life cycle.

#include "qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStandardPaths>

#include <functional>

#include "core/chat/smileys.h"
#include "core/ports/browser.h"
#include "core/settings/closing_errors.h"
#include "core/settings/file_replace.h"
#include "core/settings/window_placement.h"
#include "platform/qt/code_page_text.h"
#include "qt/desktop_notices.h"
#include "qt/restore_watch.h"
#include "qt/widgets/chat_view.h"
#include "qt/widgets/colour_swatch.h"
#include "qt/widgets/enter_key.h"
#include "qt/widgets/flat_button.h"
#include "qt/widgets/position_bar.h"
#include "qt/widgets/seat_grid_widget.h"
#include "qt/widgets/skin_button.h"
#include "qt/widgets/skin_label.h"
#include "qt/widgets/user_list_widget.h"
#include "qt/window_system.h"
#include "qt/windows/message_boxes.h"
#include "qt/windows/pager_window.h"
#include "qt/windows/room_setup_dialog.h"
#include "qt/windows/smiley_picker.h"
#include "qt/windows/stat_window.h"

namespace hangarnet {

namespace {

// The window's fixed size; every control's geometry below is given in pixels of this 800 by 600
// area over the skin background.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A one-line edit box that keeps its text unselected when it gets the focus (chat_edit).
class UnselectedOnFocusEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    // Deselects after the base handler, which may select the whole text when focus arrives by
    // keyboard, so typing goes on from the caret instead of replacing the text.
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        deselect();
    }
};

// Password boxes show a star for every character, as the lobby's users know them.
class StarPasswordStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        // Returns the star's character code; every other hint goes to the base style.
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect geometry, const QColor& base,
                    const QColor& text, const QFont& font, bool select_on_entry = true) {
    // select_on_entry false makes the box an UnselectedOnFocusEdit; the default keeps plain
    // QLineEdit behaviour.
    QLineEdit* edit = select_on_entry ? new QLineEdit(parent) : new UnselectedOnFocusEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    edit->setFrame(false);
    edit->setFont(font);
    // No frame and zero margins let the text fill boxes only 12 or 13 pixels high.
    edit->setTextMargins(0, 0, 0, 0);
    edit->setContentsMargins(0, 0, 0, 0);
    QPalette palette = edit->palette();
    // The colours are set in all three groups, so the box looks the same when the window is
    // inactive or the box is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::Text, text);
    }
    edit->setPalette(palette);
    return edit;
}

int CodePageOf(const Environment& environment) {
    // Reads the code page from the settings file; any std::exception while reading gives the
    // system default, so the window can still be built.
    try {
        return Settings(environment.places.settings_file).CodePage();
    } catch (const std::exception&) {
        return system_default::kCodePage;
    }
}

}  // namespace

// boxes_, errors_ and notices_ take *text_ in this list, so text_ has to be declared before them
// to be built first; the grids and the user list later use it too.
MainWindow::MainWindow(MachinePorts ports, MainWindowSetup setup)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      setup_(std::move(setup)),
      skin_(setup_.skin_folder),
      text_(std::make_unique<CodePageText>(CodePageOf(setup_.environment))),
      boxes_(std::make_unique<MessageBoxes>(*text_, this)),
      errors_(std::make_unique<ErrorPresenter>(*text_, this)),
      notices_(
          std::make_unique<DesktopNotices>(*this, *text_, std::make_unique<DesktopNotifier>())),
      browser_(ports.browser) {
    // Built in the body because its view ports are this window and notices_, which must exist
    // first. Every Build method that reads client_ runs after it. The eight *this entries let the
    // window fill eight port roles; the ninth is the desktop notices.
    client_ = std::make_unique<LobbyClient>(
        ports, ViewPorts{*this, *this, *this, *this, *this, *this, *this, *this, *notices_},
        setup_.environment);
    // A click on a pager message's notification opens the pager through the boundary, like every
    // other event handled here.
    connect(notices_.get(), &DesktopNotices::pagerWanted, this,
            [this] { boundary_.Run([&] { client_->pager().Open(); }); });
    setObjectName("FormMain");
    setWindowTitle("Hangarnet v0.033");
    setFixedSize(kWidth, kHeight);
    setFont(SansFont(11));
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The order matters: SetTabOrder links widgets that the Build methods create, and BuildSlots
    // and BuildUserList need client_->lobby().
    BuildLoginArea();
    BuildSlots();
    BuildChatArea();
    BuildUserList();
    BuildMenus();
    SetTabOrder();

    // Holds "0.03" until Create puts in kVersionCaption and resizes the label to fit.
    version_label = new SkinLabel(this);
    version_label->setObjectName("LabelVer");
    version_label->setFont(SerifFont(16, false, true));
    version_label->setStyleSheet("color: #909090");
    version_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    version_label->setText("0.03");
    version_label->setGeometry(8, 579, 28, 19);

    close_button = ImageButton("VsButtonClose", "close.bmp", 785, 3, 11, 11);
    minimise_button = ImageButton("VsButtonMin", "minimiz.bmp", 770, 4, 8, 8);
    // The close button goes through QWidget::close, so it takes the same path through closeEvent
    // as any other close.
    connect(close_button, &SkinButton::clicked, this, &QWidget::close);
    connect(minimise_button, &SkinButton::clicked, this, [this] { MinimiseApplication(); });
    restore_watch_ = new RestoreWatch(this);
    // The restore check may pause and reconnect: it runs after the window system's event.
    connect(
        restore_watch_, &RestoreWatch::restored, this,
        [this] { boundary_.Run([&] { client_->OnWindowRestored(); }); }, Qt::QueuedConnection);

    // The view shows the chat document the client owns; the destructor detaches it first.
    chat_view->SetDocument(&client_->chat().Document());
    if (!skin_.Missing().empty()) {
        std::string names;
        // Names are joined with ", ", so missing "a.bmp" and "b.bmp" read "a.bmp, b.bmp".
        for (const auto& name : skin_.Missing())
            names += (names.empty() ? "" : ", ") + name;
        ShowError("Skin files missing in " + setup_.skin_folder.string() + ": " + names);
    }
}

MainWindow::~MainWindow() {
    if (chat_view) chat_view->SetDocument(nullptr);
}

SkinButton* MainWindow::ImageButton(const char* name, const std::string& strip, int x, int y, int w,
                                    int h, int tag) {
    // The button takes its size from the strip; setFixedSize forces w by h only when that size
    // differs.
    auto* button = new SkinButton(this, skin_.Load(strip), tag);
    button->setObjectName(name);
    button->move(x, y);
    if (button->size() != QSize(w, h)) button->setFixedSize(w, h);
    return button;
}

void MainWindow::BuildLoginArea() {
    const QFont bold = SansFont(11, true);
    nick_edit = MakeEdit(this, "EditNick", QRect(473, 22, 121, 13), Qt::black,
                         QColor(0xC0, 0xC0, 0xC0), bold);
    password_edit = MakeEdit(this, "EditPass", QRect(474, 64, 122, 13), Qt::black,
                             QColor(0xC0, 0xC0, 0xC0), bold);
    auto* star = new StarPasswordStyle;
    star->setParent(password_edit);
    password_edit->setStyle(star);
    password_edit->setEchoMode(QLineEdit::Password);
    // textEdited fires only for the user's edits, not for setText, so text the program puts in is
    // not echoed back to the session. The text goes over as code page bytes.
    connect(nick_edit, &QLineEdit::textEdited, this, [this](const QString& t) {
        boundary_.Run([&] { client_->session().SetNick(FromText(t)); });
    });
    connect(password_edit, &QLineEdit::textEdited, this, [this](const QString& t) {
        boundary_.Run([&] { client_->session().SetPassword(FromText(t)); });
    });
    for (QLineEdit* edit : {nick_edit, password_edit}) {
        // Enter in either box submits the login; each action is parented to its edit.
        new EnterAction(edit, [this] { boundary_.Run([&] { client_->session().SubmitLogin(); }); });
    }

    connect_button = ImageButton("VsButtonConn", "connect.bmp", 549, 40, 21, 21);
    connect_button->setToolTip("Connect");
    disconnect_button = ImageButton("VsButtonDisco", "disco.bmp", 574, 40, 21, 21);
    disconnect_button->setToolTip("Disconnect");
    disconnect_button->setEnabled(false);
    pager_button = ImageButton("VsButtonPager", "disco.bmp", 622, 40, 21, 21);
    pager_button->setToolTip("Pager");
    pager_button->SetSwitch(true);
    connect(connect_button, &SkinButton::clicked, this,
            [this] { boundary_.Run([&] { client_->session().Connect(); }); });
    connect(disconnect_button, &SkinButton::clicked, this,
            [this] { boundary_.Run([&] { client_->session().Disconnect(); }); });
    connect(pager_button, &SkinButton::clicked, this,
            [this] { boundary_.Run([&] { client_->pager().Open(); }); });
}

void MainWindow::BuildSlots() {
    // Entry 0 of each array is empty so that slot n reads index n; the arrays hold places for
    // slots 1 to 4.
    const QPoint button_places[5] = {{}, {10, 19}, {338, 91}, {339, 257}, {339, 424}};
    // The names stand right of the "SLOT n" captions the skin draws, up to the panel's edge.
    const QPoint label_places[5] = {{}, {74, 21}, {402, 93}, {402, 259}, {402, 427}};
    const int label_widths[5] = {0, 246, 247, 247, 247};
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        // The button's tag is the slot number, and each click hosts the game of its own slot,
        // captured by value.
        run_buttons[s] =
            ImageButton(qPrintable(QString("VsButton%1").arg(slot)), "green.bmp",
                        button_places[slot].x(), button_places[slot].y(), 17, 17, slot);
        connect(run_buttons[s], &SkinButton::clicked, this,
                [this, slot] { boundary_.Run([&] { client_->hosting().HostGame(slot); }); });
        slot_labels[s] = new SkinLabel(this);
        slot_labels[s]->setObjectName(QString("VsLabelG%1").arg(slot));
        slot_labels[s]->setGeometry(QRect(label_places[slot], QSize(label_widths[slot], 13)));
        slot_labels[s]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        slot_labels[s]->setFont(SansFont(11));
        slot_labels[s]->setStyleSheet("color: #808080");
    }
    // Index 0 is empty again, so grid tag t reads grids[t]; each grid reports its own tag together
    // with the clicked row.
    const QRect grids[9] = {{},
                            {6, 38, 157, 257},
                            {166, 38, 157, 257},
                            {337, 108, 157, 128},
                            {496, 108, 157, 128},
                            {337, 275, 157, 129},
                            {496, 275, 157, 129},
                            {337, 444, 157, 129},
                            {496, 444, 157, 129}};
    for (int tag = 1; tag <= kGridCount; ++tag) {
        auto* grid = new SeatGridWidget(this, tag, client_->lobby(), skin_, *text_);
        grid->setObjectName(QString("DG%1").arg(tag));
        grid->setGeometry(grids[tag]);
        connect(grid, &SeatGridWidget::rowClicked, this, [this](int t, int row) {
            boundary_.Run([&] { client_->hosting().ClickSeat(t, row); });
        });
        seat_grids[static_cast<std::size_t>(tag)] = grid;
    }
}

void MainWindow::BuildChatArea() {
    chat_panel = new QWidget(this);
    chat_panel->setObjectName("PanelChat");
    chat_panel->setGeometry(8, 311, 316, 243);
    // The view converts the chat's bytes through the window's code page when it draws them.
    chat_view = new ChatView(chat_panel, [this](std::string_view bytes) { return ToText(bytes); });
    chat_view->setObjectName("WebPage");
    chat_view->setGeometry(0, 0, 316, 243);
    connect(chat_view, &ChatView::linkActivated, this, [this](const QString& url) {
        boundary_.Run([&] { browser_.OpenUrl(FromText(url)); });
    });

    // The strip lies over the top edge of the chat panel; made after it, it stacks above it.
    smiley_strip = new QWidget(this);
    smiley_strip->setGeometry(10, 312, 296, 17);
    smiley_strip->setAutoFillBackground(true);
    QPalette black = smiley_strip->palette();
    black.setColor(QPalette::Window, Qt::black);
    smiley_strip->setPalette(black);
    // Object names for the seven quick buttons by tag; entry 0 is unused.
    const int quick_names[8] = {0, 5, 6, 7, 8, 9, 11, 12};
    for (int tag = 1; tag <= 7; ++tag) {
        auto* button =
            new FlatButton(smiley_strip, tag, skin_.quick[static_cast<std::size_t>(tag)]);
        button->setObjectName(QString("SpeedButton%1").arg(quick_names[tag]));
        // Buttons stand 24 pixels apart from x = 64: tag 1 at 64, tag 7 at 208.
        button->setGeometry(64 + 24 * (tag - 1), 1, 16, 15);
        connect(button, &FlatButton::clicked, this, [this, tag] {
            boundary_.Run([&] { client_->chat().AppendSmileyCode(QuickButtonCode(tag)); });
            // Focus goes back to the chat box so typing continues after the smiley code is
            // appended.
            chat_edit->setFocus();
        });
        quick_smileys[static_cast<std::size_t>(tag)] = button;
    }
    more_smileys_button = new FlatButton(smiley_strip, 0, QPixmap(), "More...");
    more_smileys_button->setObjectName("SpeedButton13");
    more_smileys_button->setGeometry(243, 0, 49, 16);
    connect(more_smileys_button, &FlatButton::clicked, this, [this] { Smileys().ExecModal(); });

    // Passing false keeps the chat text unselected when the box regains focus, as after a quick
    // smiley.
    chat_edit = MakeEdit(this, "EditChat", QRect(8, 564, 224, 12), QColor(0x40, 0x40, 0x40),
                         Qt::white, SansFont(11), false);
    connect(chat_edit, &QLineEdit::textEdited, this, [this](const QString& t) {
        boundary_.Run([&] { client_->chat().SetInput(FromText(t)); });
    });
    new EnterAction(chat_edit, [this] { boundary_.Run([&] { client_->chat().Send(); }); });

    colour_swatch = new ColourSwatch(this);
    colour_swatch->setObjectName("ShapeColor");
    colour_swatch->setGeometry(238, 565, 15, 10);
    connect(colour_swatch, &ColourSwatch::pressed, this,
            [this] { boundary_.Run([&] { client_->chat().ChooseColour(); }); });

    send_to_all_button = ImageButton("VsButtonAll", "all.bmp", 258, 562, 22, 16, 0);
    connect(send_to_all_button, &SkinButton::clicked, this,
            [this] { boundary_.Run([&] { client_->chat().Send(send_to_all_button->tag()); }); });
    // Drawn under SEND TO beside ALL, bound to nothing.
    blue_army_button = ImageButton("VsButtonOKL", "OKL.bmp", 281, 562, 23, 16, 1);
    red_army_button = ImageButton("VsButtonVVS", "VVS.bmp", 305, 562, 23, 16, 2);
}

void MainWindow::BuildUserList() {
    list_up_button = ImageButton("VsButtonUp", "up.bmp", 661, 8, 40, 17);
    list_position_bar = new PositionBar(this, skin_.progress);
    list_position_bar->setObjectName("VsProgressBar1");
    list_position_bar->setGeometry(662, 27, 133, 3);
    // The list draws from the lobby and the client's user-list model, using the skin and the code
    // page.
    user_list = new UserListWidget(this, client_->lobby(), client_->user_list(), skin_, *text_);
    user_list->setObjectName("RxDrawGridAll");
    user_list->setGeometry(664, 32, 132, 541);
    list_down_button = ImageButton("VsButtonDown", "down.bmp", 662, 580, 38, 19);
    connect(list_up_button, &SkinButton::clicked, this,
            [this] { boundary_.Run([&] { client_->user_list().SelectPrevious(); }); });
    connect(list_down_button, &SkinButton::clicked, this,
            [this] { boundary_.Run([&] { client_->user_list().SelectNext(); }); });
    connect(user_list, &UserListWidget::rowClicked, this,
            [this](int row) { boundary_.Run([&] { client_->user_list().Select(row); }); });
    connect(user_list, &UserListWidget::keyDown, this,
            [this] { boundary_.Run([&] { client_->user_list().OnKeyNavigation(); }); });
    connect(user_list, &UserListWidget::mouseReleased, this,
            [this] { boundary_.Run([&] { client_->user_list().OnMouseReleased(); }); });
}

void MainWindow::BuildMenus() {
    // Each menu entry runs its action inside the boundary; the action is copied into the
    // connection.
    const auto item = [this](QMenu* menu, const char* name, const char* caption,
                             std::function<void()> action) {
        QAction* entry = menu->addAction(caption);
        entry->setObjectName(name);
        connect(entry, &QAction::triggered, this,
                [this, action] { boundary_.Run([&] { action(); }); });
    };
    // The actions capture the client's raw pointer and rely on client_ staying in place while the
    // menus can be triggered.
    LobbyClient* c = client_.get();
    seat_menu = new QMenu(this);
    seat_menu->setObjectName("PopupMenu");
    item(seat_menu, "pmKick", "Kick from slot", [c] { c->hosting().KickSeatUser(); });
    item(seat_menu, "pmSendPager", "Send pager", [c] { c->pager().WriteToSeatUser(); });
    item(seat_menu, "pmSendReq", "Send opposite request",
         [c] { c->pager().RequestOpponentsForSeatUser(); });
    item(seat_menu, "Viewuserstat1", "View pilot stat", [c] { c->stats().RequestForSeatUser(); });
    item(seat_menu, "Statonsite1", "Stat on site", [c] { c->stats().OpenPageOfSeatUser(); });
    user_menu = new QMenu(this);
    user_menu->setObjectName("PopupMenuAll");
    item(user_menu, "Pager1", "Send pager", [c] { c->pager().WriteToSelectedUser(); });
    item(user_menu, "ConnecttoIP1", "Connect to IP", [c] { c->hosting().JoinSelectedUser(); });
    item(user_menu, "Viewpilotstat1", "View pilot stat",
         [c] { c->stats().RequestForSelectedUser(); });
    item(user_menu, "Statinweb1", "Stat on site", [c] { c->stats().OpenPageOfSelectedUser(); });
}

void MainWindow::SetTabOrder() {
    // Tab visits these twelve widgets in order, each neighbouring pair linked once: the login
    // boxes, six seat grids, the chat box, the user list, then grids 7 and 8.
    const std::array<QWidget*, 12> chain = {
        nick_edit,     password_edit, seat_grids[1], seat_grids[2], seat_grids[3], seat_grids[4],
        seat_grids[5], seat_grids[6], chat_edit,     user_list,     seat_grids[7], seat_grids[8]};
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

// Windows given here are used as they are. Pager, Room, Smileys and Stats build their own only
// where a pointer is still null, and the own_ members hold only the windows built that way.
void MainWindow::AttachWindows(PagerWindow* pager, RoomSetupDialog* room, SmileyPicker* smileys,
                               StatWindow* stats) {
    pager_window_ = pager;
    room_window_ = room;
    smiley_picker_ = smileys;
    stat_window_ = stats;
}

// Made on first use, owned by this window, above it and coming back with it: most evenings
// never open the room or the statistics window, and start-up does not build them.
PagerWindow& MainWindow::Pager() {
    if (!pager_window_) {
        // Parented to this window and also held in own_pager_.
        own_pager_ = std::make_unique<PagerWindow>(client_->pager(), *text_, boundary_, this);
        pager_window_ = own_pager_.get();
    }
    return *pager_window_;
}

RoomSetupDialog& MainWindow::Room() {
    if (!room_window_) {
        own_room_ =
            std::make_unique<RoomSetupDialog>(client_->hosting().Room(), *text_, boundary_, this);
        room_window_ = own_room_.get();
    }
    return *room_window_;
}

SmileyPicker& MainWindow::Smileys() {
    if (!smiley_picker_) {
        own_smileys_ = std::make_unique<SmileyPicker>(
            client_->chat(), setup_.skin_folder / "picker", boundary_, this);
        smiley_picker_ = own_smileys_.get();
    }
    return *smiley_picker_;
}

StatWindow& MainWindow::Stats() {
    if (!stat_window_) {
        own_stats_ = std::make_unique<StatWindow>(client_->stats(), *text_, this);
        stat_window_ = own_stats_.get();
    }
    return *stat_window_;
}

// Every conversion between the lobby's bytes and Qt text in this window goes through the one
// CodePageText chosen from the settings.
QString MainWindow::ToText(std::string_view bytes) const {
    return text_->ToQString(bytes);
}

std::string MainWindow::FromText(const QString& text) const {
    return text_->FromQString(text);
}

void MainWindow::Create() {
    // Left-over temporary files of the placement file are removed before anything is written
    // there.
    RemoveStaleTempFiles(PlacementPath());
    boundary_.Run([&] { client_->StartUp(); });
    // Errors stored by the previous close are shown only after start-up has run.
    if (const auto earlier = TakeClosingErrors(ClosingErrorsPath()))
        ShowError("When the program last closed:\n" + *earlier);
    version_label->setText(QString::fromLatin1(kVersionCaption.data(),
                                               static_cast<qsizetype>(kVersionCaption.size())));
    version_label->resize(version_label->sizeHint().width(), 19);
    // Calls each change handler once so the controls reflect the state start-up left, then
    // repaints every grid.
    LoginChanged();
    InputChanged();
    SelectionChanged();
    PagerChanged();
    for (int tag = 1; tag <= kGridCount; ++tag)
        RepaintGrid(tag);
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap& background = skin_.Background();
    // With WA_OpaquePaintEvent set, Qt does not clear the window first, so a missing background is
    // replaced by a filled colour.
    if (background.isNull())
        painter.fillRect(rect(), QColor(16, 17, 19));
    else
        painter.drawPixmap(0, 0, background);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    // Only a press on the bare background moves the window; presses that other controls left
    // unhandled arrive here too and are ignored.
    if (childAt(event->position().toPoint()) == nullptr) drag_.Press(this, event);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    drag_.Move(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent*) {
    drag_.Release();
}

bool MainWindow::event(QEvent* event) {
    // Each activation is passed to the session before the base handling runs.
    if (event->type() == QEvent::WindowActivate)
        boundary_.Run([&] { client_->session().OnWindowActivated(); });
    return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Accepted every time, so the window always closes. close_done_ lets the shutdown run only on
    // the first close, which may come from the button, a signal or the session's end.
    event->accept();
    if (close_done_) return;
    close_done_ = true;
    // BeginClose runs first, then the placement is saved while the window still has its position,
    // then ShutDown.
    boundary_.Run([&] { client_->BeginClose(); });
    SavePlacement();
    boundary_.Run([&] { client_->ShutDown(); });
    // No box may wait for a click now (a signal or the session's end may be closing us): the
    // errors went to standard error as they came, and the next start shows them.
    if (!close_errors_.isEmpty())
        KeepClosingErrors(ClosingErrorsPath(), close_errors_.join('\n').toStdString());
    // main connects closed, queued, to quit, so the event loop ends only after this handler has
    // returned.
    Q_EMIT closed();
}

std::filesystem::path MainWindow::ClosingErrorsPath() const {
    return ClosingErrorsPathFor(setup_.environment.places.settings_file);
}

std::filesystem::path MainWindow::PlacementPath() const {
    return PlacementPathFor(setup_.config_folder, setup_.environment.executable);
}

void MainWindow::ShowPlaced() {
    // A compositor that places windows itself moves none where the file says.
    if (!WindowSystemLetsClientsPlaceWindows()) {
        show();
        return;
    }
    // Centred on the screen's available area. Example: for 1920 by 1040 at the origin, the centre
    // is (959, 519) and the window's own centre is (399, 299), so its top left is (560, 220).
    const int dpi = qRound(screen()->logicalDotsPerInch());
    const QRect centred(screen()->availableGeometry().center() - rect().center(), size());
    RestoredPlacement placement;
    // If the file cannot be read, the error is shown and placement keeps its default with no
    // normal rectangle, so the window moves to the centred place.
    try {
        const IniFile file(PlacementPath());
        placement = RestorePlacement(
            file, CurrentWindow{0,
                                {centred.left(), centred.top(), centred.left() + width(),
                                 centred.top() + height()},
                                dpi});
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    move(placement.normal ? QPoint(placement.normal->left, placement.normal->top)
                          : centred.topLeft());
    // Minimised only when the restored state says so; any other state shows the window normally.
    if (placement.show == ShowState::Minimized)
        showMinimized();
    else
        show();
}

void MainWindow::SavePlacement() {
    // Where the window system tells no position, pos() is only where the program last asked.
    if (!WindowSystemLetsClientsPlaceWindows()) return;
    PlacementSnapshot snapshot;
    // The minimised state is recorded twice, as the show command and as the application flag. The
    // normal rectangle is the current position and size, given as left, top, right and bottom
    // edges.
    snapshot.show_cmd = isMinimized() ? kShowMinimized : kShowNormal;
    snapshot.application_minimized = isMinimized();
    snapshot.pixels_per_inch = qRound(screen()->logicalDotsPerInch());
    snapshot.normal = {x(), y(), x() + width(), y() + height()};
    try {
        // The config folder may not exist yet on the first close; any failure while writing is
        // shown through ShowError.
        std::filesystem::create_directories(setup_.config_folder);
        IniFile file(PlacementPath());
        hangarnet::SavePlacement(file, snapshot);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

}  // namespace hangarnet
