/*
 * A fixed-size black dialog for a room's settings. The user's edits go to RoomSetup, some of them
 * through the event boundary, and Refresh repaints every control from RoomState. A 50 ms timer,
 * running only while the dialog is shown, repaints the download progress. The painting_ flag keeps
 * the change signals caused by Refresh from going back to the model. ExecAt places the dialog on
 * one screen and runs it modally, and done tells the model the dialog closed, whichever way that
 * happened. On Wayland the window is widened so the caption that Qt draws itself stays readable.
 */
#include "qt/windows/room_setup_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <limits>

#include "core/event_boundary.h"
#include "core/game/room_setup.h"
#include "platform/qt/code_page_text.h"
#include "qt/widgets/enter_key.h"
#include "qt/window_system.h"

namespace hangarnet {

namespace {

constexpr int kClientWidth = 176;
constexpr int kClientHeight = 198;
// 50 ms gives about twenty repaints a second while the dialog is shown.
constexpr int kLiveRepaintMs = 50;
// This is the floor for ShowStatus's shrinking; below it the text is only cut.
constexpr int kSmallestStatusPixels = 9;
// The window frame around the client area, for keeping a window that was never shown on screen.
constexpr QSize kFrameGuess(8, 30);

// Where Qt draws the title bar itself (a Wayland compositor without server-side decorations),
// it centres the caption over the whole window and cuts it where its three buttons begin,
// about this far from either edge: the 176-pixel window would show "FormRu".
constexpr int kDrawnTitleBarButtons = 76;
// This is the pixel size assumed for the caption in the title bar Qt draws.
constexpr int kDrawnTitlePixels = 14;

// For example, a caption measuring 60 pixels needs 60 + 2 * 76 = 212, so the window becomes 212
// wide; any caption under 24 pixels keeps 176.
int WidthShowingCaption(const QFont& font, const QString& caption) {
    QFont title = font;
    title.setPixelSize(kDrawnTitlePixels);
    const int needed = QFontMetrics(title).horizontalAdvance(caption) + 2 * kDrawnTitleBarButtons;
    return std::max(kClientWidth, needed);
}

// Widens the window to `width`, its controls centred and the bars along the bottom full width.
void Widen(QWidget* window, int width) {
    // The extra width is split evenly: at 212 the shift is 18, and an odd extra pixel goes to the
    // right.
    const int shift = (width - kClientWidth) / 2;
    // Only direct children are handled; widgets inside the group box and the status bar move with
    // their parents.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Exactly the client width marks the full-width bars at the bottom; the 160-pixel controls
        // are moved instead.
        if (child->width() == kClientWidth)
            child->resize(width, child->height());
        else
            child->move(child->x() + shift, child->y());
    }
    // This replaces the fixed size the constructor set.
    window->setFixedSize(width, kClientHeight);
}

}  // namespace

RoomSetupDialog::RoomSetupDialog(RoomSetup& room, const CodePageText& text, EventBoundary& boundary,
                                 QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      room_(room),
      text_(text),
      boundary_(boundary) {
    setObjectName(QStringLiteral("FormRun"));
    setWindowTitle(QStringLiteral("FormRun"));
    // The size is fixed before the controls are built; Widen, called after them, recognises the
    // bars by this width.
    setFixedSize(kClientWidth, kClientHeight);
    BuildControls();
    if (OnWayland()) Widen(this, WidthShowingCaption(QGuiApplication::font(), windowTitle()));
    // The timer is created stopped; showEvent starts it.
    live_ = new QTimer(this);
    live_->setInterval(kLiveRepaintMs);
    connect(live_, &QTimer::timeout, this, &RoomSetupDialog::Refresh);
    Refresh();
}

void RoomSetupDialog::BuildControls() {
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    black.setColor(QPalette::ButtonText, Qt::white);
    black.setColor(QPalette::Button, QColor(48, 48, 48));
    // A disabled load button shows as grey on black.
    black.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 110, 110));
    setPalette(black);
    setAutoFillBackground(true);
    // Text fields, the list and the status line keep the usual colours.
    const QPalette standard = QGuiApplication::palette();

    auto* room_label = new QLabel(QStringLiteral("Room"), this);
    room_label->setObjectName(QStringLiteral("Label1"));
    room_label->setGeometry(8, 2, 160, 14);

    edit_room_ = new QLineEdit(this);
    edit_room_->setObjectName(QStringLiteral("EditRoom"));
    edit_room_->setGeometry(8, 16, 160, 20);
    edit_room_->setPalette(standard);

    auto* max_label = new QLabel(QStringLiteral("MaxPlayers"), this);
    max_label->setObjectName(QStringLiteral("Label2"));
    max_label->setGeometry(8, 38, 160, 14);

    combo_max_ = new QComboBox(this);
    combo_max_->setObjectName(QStringLiteral("ComboBoxMax"));
    combo_max_->setGeometry(8, 52, 160, 20);
    combo_max_->setPalette(standard);

    auto* type_game = new QGroupBox(QStringLiteral("Game type"), this);
    type_game->setObjectName(QStringLiteral("RadioGroupTypeGame"));
    type_game->setGeometry(8, 74, 160, 40);
    coop_ = new QRadioButton(QStringLiteral("Coop"), type_game);
    dogfight_ = new QRadioButton(QStringLiteral("Dogfight"), type_game);
    auto* types = new QHBoxLayout(type_game);
    types->setContentsMargins(8, 2, 8, 2);
    types->addWidget(coop_);
    types->addWidget(dogfight_);

    load_ = new QToolButton(this);
    load_->setObjectName(QStringLiteral("RxSpeedButtonLoad"));
    load_->setText(QStringLiteral("Load mission"));
    load_->setToolTip(QString::fromUtf8(kLoadMissionHint));
    load_->setAutoRaise(true);
    load_->setGeometry(6, 117, 96, 22);

    mis_num_ = new QSpinBox(this);
    mis_num_->setObjectName(QStringLiteral("MisNum"));
    // Any non-negative int is accepted as a mission number.
    mis_num_->setRange(0, std::numeric_limits<int>::max());
    mis_num_->setGeometry(106, 117, 62, 22);
    mis_num_->setPalette(standard);

    run_ = new QToolButton(this);
    run_->setObjectName(QStringLiteral("SpeedButton1"));
    run_->setText(QStringLiteral("RunGame"));
    run_->setAutoRaise(true);
    QFont bold = small;
    bold.setBold(true);
    run_->setFont(bold);
    // Only the active and inactive button text is red; a disabled RunGame keeps the grey inherited
    // from the black palette.
    QPalette red = black;
    red.setColor(QPalette::Active, QPalette::ButtonText, Qt::red);
    red.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::red);
    run_->setPalette(red);
    run_->setGeometry(8, 143, 160, 26);

    auto* status_bar = new QStatusBar(this);
    status_bar->setObjectName(QStringLiteral("StatusBar"));
    status_bar->setSizeGripEnabled(false);
    status_bar->setPalette(standard);
    status_bar->setAutoFillBackground(true);
    // The status bar and the gauge span the full client width, which is how Widen finds them.
    status_bar->setGeometry(0, 173, kClientWidth, 21);
    status_ = new QLabel(status_bar);
    status_bar->addWidget(status_, 1);

    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setRange(0, 100);
    gauge_->setTextVisible(false);
    // 194 + 4 = 198 puts the gauge on the bottom edge of the client area.
    gauge_->setGeometry(0, 194, kClientWidth, 4);
    // A plain bar: the style's frame would leave no room for the bar in four pixels.
    gauge_->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; background: #303030; }"
                       "QProgressBar::chunk { background: #2f7fdc; }"));

    connect(edit_room_, &QLineEdit::textEdited, this,
            [this](const QString& name) { room_.SetRoomName(text_.FromQString(name)); });
    // activated fires only for the user's pick, not for setCurrentIndex, and the repaint shows the
    // limit the model settled on.
    connect(combo_max_, &QComboBox::activated, this, [this](int index) {
        boundary_.Run([&] { room_.PickLimit(index); });
        Refresh();
    });
    connect(coop_, &QRadioButton::toggled, this, [this](bool on) {
        // toggled fires for the button turned off as well; only the one turned on counts, and
        // painting_ filters Refresh's setChecked.
        if (on && !painting_) room_.SetGameType(GameType::Coop);
    });
    connect(dogfight_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !painting_) room_.SetGameType(GameType::Dogfight);
    });
    // valueChanged also fires for Refresh's setValue, which painting_ filters out.
    connect(mis_num_, &QSpinBox::valueChanged, this, [this](int number) {
        if (!painting_) boundary_.Run([&] { room_.SetMissionNumber(number); });
    });
    connect(load_, &QToolButton::clicked, this, &RoomSetupDialog::LoadMission);
    connect(run_, &QToolButton::clicked, this, [this] {
        boundary_.Run([this] { room_.Confirm(); });
        // accept goes through done, so Confirm runs before the model is told of the close.
        accept();
    });
    mis_num_->installEventFilter(this);
}

void RoomSetupDialog::Refresh() {
    const RoomState& room = room_.State();
    painting_ = true;
    QStringList items;
    for (const std::string& item : room.limit_items)
        items << text_.ToQString(item);
    QStringList shown;
    for (int i = 0; i < combo_max_->count(); ++i)
        shown << combo_max_->itemText(i);
    // The list is rebuilt only when its texts differ; clear() resets the current index, which the
    // next step sets again.
    if (shown != items) {
        combo_max_->clear();
        combo_max_->addItems(items);
    }
    if (combo_max_->currentIndex() != room.limit_index)
        combo_max_->setCurrentIndex(room.limit_index);

    const QString name = text_.ToQString(room.room_name);
    if (edit_room_->text() != name) edit_room_->setText(name);
    (room.game_type == GameType::Coop ? coop_ : dogfight_)->setChecked(true);
    if (mis_num_->value() != room.mission_number) mis_num_->setValue(room.mission_number);

    ShowStatus(text_.ToQString(room.status));
    gauge_->setValue(room.progress);
    load_->setEnabled(room.download_enabled);
    painting_ = false;
}

void RoomSetupDialog::ShowStatus(const QString& status) {
    // The tooltip holds the full text last shown, so an unchanged status costs nothing on each 50
    // ms repaint.
    if (status_->toolTip() == status) return;
    // The window is narrow: a long progress text gets a smaller or narrower font before it is
    // cut, and the whole text stays in the tooltip.
    const int room_for_text = status_->parentWidget()->width() - 8;
    QFont fitted = font();
    // At each size from the dialog's 11 pixels down to 9, the normal width is tried first, then
    // semi-condensed. If nothing fits, the loop ends at 9 pixels with normal stretch, and the text
    // is then cut with an ellipsis.
    for (int pixels = fitted.pixelSize(); pixels >= kSmallestStatusPixels; --pixels) {
        fitted.setPixelSize(pixels);
        if (QFontMetrics(fitted).horizontalAdvance(status) <= room_for_text) break;
        fitted.setStretch(QFont::SemiCondensed);
        if (QFontMetrics(fitted).horizontalAdvance(status) <= room_for_text) break;
        fitted.setStretch(QFont::Unstretched);
    }
    status_->setFont(fitted);
    status_->setText(QFontMetrics(fitted).elidedText(status, Qt::ElideRight, room_for_text));
    status_->setToolTip(status);
}

int RoomSetupDialog::ExecAt(QPoint top_left) {
    Refresh();
    // Top-left corner at the point, but the whole window on the screen under it.
    const QScreen* desktop = QGuiApplication::screenAt(top_left);
    // Without a screen under the point, the primary screen is used; with no screen at all, the
    // point is used unclamped.
    if (!desktop) desktop = QGuiApplication::primaryScreen();
    if (desktop) {
        const QRect area = desktop->availableGeometry();
        // The real frame is known only once a native window exists; before that, the guess is
        // added to the client size.
        const QSize outer = isVisible() || testAttribute(Qt::WA_WState_Created)
                                ? frameGeometry().size()
                                : size() + kFrameGuess;
        // For example, an area from 0 to 1919 and an outer width of 184 allow x up to 1736, so
        // 1800 becomes 1736. The max keeps the upper bound no lower than the lower one when the
        // window is wider than the area.
        top_left.setX(std::clamp(top_left.x(), area.left(),
                                 std::max(area.left(), area.right() + 1 - outer.width())));
        top_left.setY(std::clamp(top_left.y(), area.top(),
                                 std::max(area.top(), area.bottom() + 1 - outer.height())));
    }
    move(top_left);
    return exec();
}

void RoomSetupDialog::done(int result) {
    // accept, reject, Escape and the close button all end in done, so the model hears of every
    // close.
    boundary_.Run([this] { room_.Close(); });
    QDialog::done(result);
}

void RoomSetupDialog::LoadMission() {
    boundary_.Run([this] { room_.DownloadMission(); });
    Refresh();
}

void RoomSetupDialog::showEvent(QShowEvent* event) {
    // Painting before the timer starts makes the first frame current.
    Refresh();
    live_->start();
    QDialog::showEvent(event);
}

void RoomSetupDialog::hideEvent(QHideEvent* event) {
    // Nothing repaints while the dialog is hidden.
    live_->stop();
    QDialog::hideEvent(event);
}

bool RoomSetupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mis_num_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter starts the download; Ctrl+Enter starts nothing and is left to the field.
        if (TypesCarriageReturn(key)) {
            // This commits the typed digits, firing valueChanged, so the model holds the number
            // before the download starts.
            mis_num_->interpretText();  // the number as typed so far
            boundary_.Run([this] { room_.DownloadMission(); });
            Refresh();
            // Consuming the event keeps both the field and the dialog's default-button handling
            // from acting on this Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace hangarnet
