// The main window: its controls at their places over the skin, the bindings of their events to
// the lobby's handlers, and the window's life cycle.

#include "qt/main_window.h"
#include "qt/windows/message_boxes.h"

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
#include <QTimer>
#include <QWindowStateChangeEvent>

#include "qt/widgets/chat_view.h"
#include "qt/windows/pager_window.h"
#include "qt/windows/smiley_picker.h"
#include "core/chat/smileys.h"
#include "qt/windows/room_setup_dialog.h"
#include "qt/windows/stat_window.h"
#include "qt/widgets/seat_grid_widget.h"
#include "qt/widgets/colour_swatch.h"
#include "qt/widgets/flat_button.h"
#include "qt/widgets/user_list_widget.h"
#include "qt/widgets/skin_button.h"
#include "qt/widgets/skin_label.h"
#include "qt/widgets/position_bar.h"
#include "core/settings/window_placement.h"

namespace hangarnet {

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A one-line edit box that keeps its text unselected when it gets the focus (EditChat).
class TEditNoSelect : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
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
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect geometry, const QColor& base,
                    const QColor& text, const QFont& font, bool select_on_entry = true) {
    QLineEdit* edit = select_on_entry ? new QLineEdit(parent) : new TEditNoSelect(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    edit->setFrame(false);
    edit->setFont(font);
    edit->setTextMargins(0, 0, 0, 0);
    edit->setContentsMargins(0, 0, 0, 0);
    QPalette palette = edit->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::Text, text);
    }
    edit->setPalette(palette);
    return edit;
}

int CodePageOf(const Environment& environment) {
    try {
        return Settings(SettingsPathFor(environment.executable)).CodePage();
    } catch (const std::exception&) {
        return system_default::kCodePage;
    }
}

}  // namespace

TFormMain::TFormMain(MachinePorts ports, MainWindowSetup setup)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      setup_(std::move(setup)),
      skin_(setup_.skin_folder),
      text_(std::make_unique<CodePageText>(CodePageOf(setup_.environment))),
      boxes_(std::make_unique<MessageBoxes>(*text_, this)),
      errors_(std::make_unique<ErrorPresenter>(*text_, this)),
      browser_(ports.browser) {
    lobby_ = std::make_unique<Lobby>(
        Ports{ports.socket, *this, ports.sounds, ports.timers, ports.browser, ports.clock,
              ports.files, ports.simulator, ports.http},
        setup_.environment);
    setObjectName("FormMain");
    setWindowTitle("Hangarnet v0.033");
    setFixedSize(kWidth, kHeight);
    setFont(SansFont(11));
    setAttribute(Qt::WA_OpaquePaintEvent);

    BuildLoginArea();
    BuildSlots();
    BuildChatArea();
    BuildUserList();
    BuildMenus();
    SetTabOrder();

    LabelVer = new TVsLabel(this);
    LabelVer->setObjectName("LabelVer");
    LabelVer->setFont(SerifFont(16, false, true));
    LabelVer->setStyleSheet("color: #909090");
    LabelVer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelVer->setText("0.03");
    LabelVer->setGeometry(8, 579, 28, 19);

    VsButtonClose = ImageButton("VsButtonClose", "close.bmp", 785, 3, 11, 11);
    VsButtonMin = ImageButton("VsButtonMin", "minimiz.bmp", 770, 4, 8, 8);
    connect(VsButtonClose, &TVsButton::clicked, this, &QWidget::close);
    connect(VsButtonMin, &TVsButton::clicked, this, [this] { MinimiseApplication(); });

    WebPage->SetDocument(&lobby_->chat());
    if (!skin_.Missing().empty()) {
        std::string names;
        for (const auto& name : skin_.Missing())
            names += (names.empty() ? "" : ", ") + name;
        ShowError("Skin files missing in " + setup_.skin_folder.string() + ": " + names);
    }
}

TFormMain::~TFormMain() {
    if (WebPage) WebPage->SetDocument(nullptr);
}

TVsButton* TFormMain::ImageButton(const char* name, const std::string& strip, int x, int y, int w,
                                  int h, int tag) {
    auto* button = new TVsButton(this, skin_.Load(strip), tag);
    button->setObjectName(name);
    button->move(x, y);
    if (button->size() != QSize(w, h)) button->setFixedSize(w, h);
    return button;
}

void TFormMain::BuildLoginArea() {
    const QFont bold = SansFont(11, true);
    EditNick = MakeEdit(this, "EditNick", QRect(473, 22, 121, 13), Qt::black,
                        QColor(0xC0, 0xC0, 0xC0), bold);
    EditPass = MakeEdit(this, "EditPass", QRect(474, 64, 122, 13), Qt::black,
                        QColor(0xC0, 0xC0, 0xC0), bold);
    auto* star = new StarPasswordStyle;
    star->setParent(EditPass);
    EditPass->setStyle(star);
    EditPass->setEchoMode(QLineEdit::Password);
    connect(EditNick, &QLineEdit::textEdited, this,
            [this](const QString& t) { Call([&] { lobby_->EditNickChange(FromText(t)); }); });
    connect(EditPass, &QLineEdit::textEdited, this,
            [this](const QString& t) { Call([&] { lobby_->EditPassChange(FromText(t)); }); });
    for (QLineEdit* edit : {EditNick, EditPass}) {
        connect(edit, &QLineEdit::returnPressed, this,
                [this] { Call([&] { lobby_->EditNickKeyPress(kEnterKey); }); });
    }

    VsButtonConn = ImageButton("VsButtonConn", "connect.bmp", 549, 40, 21, 21);
    VsButtonConn->setToolTip("Connect");
    VsButtonDisco = ImageButton("VsButtonDisco", "disco.bmp", 574, 40, 21, 21);
    VsButtonDisco->setToolTip("Disconnect");
    VsButtonDisco->setEnabled(false);
    VsButtonPager = ImageButton("VsButtonPager", "disco.bmp", 622, 40, 21, 21);
    VsButtonPager->setToolTip("Pager");
    VsButtonPager->SetSwitch(true);
    connect(VsButtonConn, &TVsButton::clicked, this,
            [this] { Call([&] { lobby_->VsButtonConnClick(); }); });
    connect(VsButtonDisco, &TVsButton::clicked, this,
            [this] { Call([&] { lobby_->VsButtonDiscoClick(); }); });
    connect(VsButtonPager, &TVsButton::clicked, this,
            [this] { Call([&] { lobby_->VsButtonPagerClick(); }); });
}

void TFormMain::BuildSlots() {
    const QPoint run_buttons[5] = {{}, {10, 19}, {338, 91}, {339, 257}, {339, 424}};
    const QPoint labels[5] = {{}, {32, 21}, {361, 93}, {361, 259}, {361, 427}};
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        VsButton[s] = ImageButton(qPrintable(QString("VsButton%1").arg(slot)), "green.bmp",
                                  run_buttons[slot].x(), run_buttons[slot].y(), 17, 17, slot);
        connect(VsButton[s], &TVsButton::clicked, this,
                [this, slot] { Call([&] { lobby_->Run_Click(slot); }); });
        VsLabelG[s] = new TVsLabel(this);
        VsLabelG[s]->setObjectName(QString("VsLabelG%1").arg(slot));
        VsLabelG[s]->setGeometry(QRect(labels[slot], QSize(288, 13)));
        VsLabelG[s]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        VsLabelG[s]->setFont(SansFont(11));
        VsLabelG[s]->setStyleSheet("color: #808080");
    }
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
        auto* grid = new TSeatGrid(this, tag, *lobby_, skin_, *text_);
        grid->setObjectName(QString("DG%1").arg(tag));
        grid->setGeometry(grids[tag]);
        connect(grid, &TSeatGrid::rowClicked, this,
                [this](int t, int row) { Call([&] { lobby_->GridClick(t, row); }); });
        DG[static_cast<std::size_t>(tag)] = grid;
    }
}

void TFormMain::BuildChatArea() {
    PanelChat = new QWidget(this);
    PanelChat->setObjectName("PanelChat");
    PanelChat->setGeometry(8, 311, 316, 243);
    WebPage = new TChatView(PanelChat, [this](std::string_view bytes) { return ToText(bytes); });
    WebPage->setObjectName("WebPage");
    WebPage->setGeometry(0, 0, 316, 243);
    connect(WebPage, &TChatView::linkActivated, this,
            [this](const QString& url) { Call([&] { browser_.OpenUrl(FromText(url)); }); });

    SmileyStrip = new QWidget(this);
    SmileyStrip->setGeometry(10, 312, 296, 17);
    SmileyStrip->setAutoFillBackground(true);
    QPalette black = SmileyStrip->palette();
    black.setColor(QPalette::Window, Qt::black);
    SmileyStrip->setPalette(black);
    const int quick_names[8] = {0, 5, 6, 7, 8, 9, 11, 12};
    for (int tag = 1; tag <= 7; ++tag) {
        auto* button =
            new TSpeedButton(SmileyStrip, tag, skin_.quick[static_cast<std::size_t>(tag)]);
        button->setObjectName(QString("SpeedButton%1").arg(quick_names[tag]));
        button->setGeometry(64 + 24 * (tag - 1), 1, 16, 15);
        connect(button, &TSpeedButton::clicked, this, [this, tag] {
            Call([&] { lobby_->AppendSmileyCode(QuickButtonCode(tag)); });
            EditChat->setFocus();
        });
        QuickSmiley[static_cast<std::size_t>(tag)] = button;
    }
    SpeedButton13 = new TSpeedButton(SmileyStrip, 0, QPixmap(), "More...");
    SpeedButton13->setObjectName("SpeedButton13");
    SpeedButton13->setGeometry(243, 0, 49, 16);
    connect(SpeedButton13, &TSpeedButton::clicked, this, [this] {
        if (form_smiles_) form_smiles_->ExecModal();
    });

    EditChat = MakeEdit(this, "EditChat", QRect(8, 564, 224, 12), QColor(0x40, 0x40, 0x40),
                        Qt::white, SansFont(11), false);
    connect(EditChat, &QLineEdit::textEdited, this,
            [this](const QString& t) { Call([&] { lobby_->EditChatChange(FromText(t)); }); });
    connect(EditChat, &QLineEdit::returnPressed, this,
            [this] { Call([&] { lobby_->EditChatKeyPress(kEnterKey); }); });

    ShapeColor = new TShapeColor(this);
    ShapeColor->setObjectName("ShapeColor");
    ShapeColor->setGeometry(238, 565, 15, 10);
    connect(ShapeColor, &TShapeColor::pressed, this,
            [this] { Call([&] { lobby_->ShapeColorMouseDown(); }); });

    VsButtonAll = ImageButton("VsButtonAll", "all.bmp", 258, 562, 22, 16, 0);
    connect(VsButtonAll, &TVsButton::clicked, this,
            [this] { Call([&] { lobby_->VsButtonAllClick(VsButtonAll->tag()); }); });
    // Drawn under SEND TO beside ALL, bound to nothing.
    VsButtonOKL = ImageButton("VsButtonOKL", "OKL.bmp", 281, 562, 23, 16, 1);
    VsButtonVVS = ImageButton("VsButtonVVS", "VVS.bmp", 305, 562, 23, 16, 2);
}

void TFormMain::BuildUserList() {
    VsButtonUp = ImageButton("VsButtonUp", "up.bmp", 661, 8, 40, 17);
    VsProgressBar1 = new TVsProgressBar(this, skin_.progress);
    VsProgressBar1->setObjectName("VsProgressBar1");
    VsProgressBar1->setGeometry(662, 27, 133, 3);
    RxDrawGridAll = new TUserList(this, *lobby_, skin_, *text_);
    RxDrawGridAll->setObjectName("RxDrawGridAll");
    RxDrawGridAll->setGeometry(664, 32, 132, 541);
    VsButtonDown = ImageButton("VsButtonDown", "down.bmp", 662, 580, 38, 19);
    connect(VsButtonUp, &TVsButton::clicked, this,
            [this] { Call([&] { lobby_->VsButtonUpClick(); }); });
    connect(VsButtonDown, &TVsButton::clicked, this,
            [this] { Call([&] { lobby_->VsButtonDownClick(); }); });
    connect(RxDrawGridAll, &TUserList::rowClicked, this,
            [this](int row) { Call([&] { lobby_->RxDrawGridAllClick(row); }); });
    connect(RxDrawGridAll, &TUserList::keyDown, this,
            [this] { Call([&] { lobby_->RxDrawGridAllKeyDown(); }); });
    connect(RxDrawGridAll, &TUserList::mouseReleased, this,
            [this] { Call([&] { lobby_->RxDrawGridAllMouseUp(); }); });
}

void TFormMain::BuildMenus() {
    const auto item = [this](QMenu* menu, const char* name, const char* caption,
                             void (Lobby::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this,
                [this, handler] { Call([&] { (lobby_.get()->*handler)(); }); });
    };
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    item(PopupMenu, "pmKick", "Kick from slot", &Lobby::pmKickClick);
    item(PopupMenu, "pmSendPager", "Send pager", &Lobby::pmSendPagerClick);
    item(PopupMenu, "pmSendReq", "Send opposite request", &Lobby::pmSendReqClick);
    item(PopupMenu, "Viewuserstat1", "View pilot stat", &Lobby::Viewuserstat1Click);
    item(PopupMenu, "Statonsite1", "Stat on site", &Lobby::Statonsite1Click);
    PopupMenuAll = new QMenu(this);
    PopupMenuAll->setObjectName("PopupMenuAll");
    item(PopupMenuAll, "Pager1", "Send pager", &Lobby::Pager1Click);
    item(PopupMenuAll, "ConnecttoIP1", "Connect to IP", &Lobby::ConnecttoIP1Click);
    item(PopupMenuAll, "Viewpilotstat1", "View pilot stat", &Lobby::Viewpilotstat1Click);
    item(PopupMenuAll, "Statinweb1", "Stat on site", &Lobby::Statinweb1Click);
}

void TFormMain::SetTabOrder() {
    const std::array<QWidget*, 12> chain = {EditNick, EditPass,      DG[1], DG[2],
                                            DG[3],    DG[4],         DG[5], DG[6],
                                            EditChat, RxDrawGridAll, DG[7], DG[8]};
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

void TFormMain::SetOtherWindows(TFormPager* pager, TFormRun* run, TFormSmiles* smiles,
                                TFormStat* stat) {
    form_pager_ = pager;
    form_run_ = run;
    form_smiles_ = smiles;
    form_stat_ = stat;
}

QString TFormMain::ToText(std::string_view bytes) const {
    return text_->ToQString(bytes);
}

std::string TFormMain::FromText(const QString& text) const {
    return text_->FromQString(text);
}

void TFormMain::Create() {
    Call([&] { lobby_->FormCreate(); });
    LabelVer->setText(QString::fromLatin1(kVersionCaption.data(),
                                          static_cast<qsizetype>(kVersionCaption.size())));
    LabelVer->resize(LabelVer->sizeHint().width(), 19);
    StateChanged();
    for (int tag = 1; tag <= kGridCount; ++tag)
        RepaintGrid(tag);
}

void TFormMain::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (skin_.background.isNull())
        painter.fillRect(rect(), QColor(16, 17, 19));
    else
        painter.drawPixmap(0, 0, skin_.background);
}

void TFormMain::mousePressEvent(QMouseEvent* event) {
    // Only a press on the bare background moves the window; presses that other controls left
    // unhandled arrive here too and are ignored.
    if (childAt(event->position().toPoint()) == nullptr) drag_.Press(this, event);
}

void TFormMain::mouseMoveEvent(QMouseEvent* event) {
    drag_.Move(event);
}

void TFormMain::mouseReleaseEvent(QMouseEvent*) {
    drag_.Release();
}

bool TFormMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Call([&] { lobby_->FormActivate(); });
    return QWidget::event(event);
}

void TFormMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) {
            // The restore check may pause and reconnect: run it after the state change.
            QTimer::singleShot(0, this, [this] { Call([&] { lobby_->AppEvents1Restore(); }); });
        }
    }
    QWidget::changeEvent(event);
}

void TFormMain::closeEvent(QCloseEvent* event) {
    event->accept();
    if (close_done_) return;
    close_done_ = true;
    Call([&] { lobby_->FormCloseQuery(); });
    SavePlacement();
    Call([&] { lobby_->FormClose(); });
    Q_EMIT closed();
}

std::filesystem::path TFormMain::PlacementPath() const {
    return PlacementPathFor(setup_.config_folder, setup_.environment.executable);
}

void TFormMain::ShowPlaced() {
    const int dpi = qRound(screen()->logicalDotsPerInch());
    const QRect centred(screen()->availableGeometry().center() - rect().center(), size());
    RestoredPlacement placement;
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
    if (placement.show == ShowState::Minimized)
        showMinimized();
    else
        show();
}

void TFormMain::SavePlacement() {
    PlacementSnapshot snapshot;
    snapshot.show_cmd = isMinimized() ? kShowMinimized : kShowNormal;
    snapshot.application_minimized = isMinimized();
    snapshot.pixels_per_inch = qRound(screen()->logicalDotsPerInch());
    snapshot.normal = {x(), y(), x() + width(), y() + height()};
    try {
        std::filesystem::create_directories(setup_.config_folder);
        IniFile file(PlacementPath());
        hangarnet::SavePlacement(file, snapshot);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

}  // namespace hangarnet
