#pragma once
// qt/: the front end, Qt Widgets. The main window (this file) binds widget events to the
// client's parts and paints what they report; widgets/ holds the skinned controls and the chat
// view, windows/ the pager, room set-up, smiley picker, statistics window and message boxes.
// No lobby rule lives here.
//
// The main window: a borderless 800 x 600 skinned window that holds the lobby client for the
// whole run and is the views the client paints through. Every widget event becomes a call on
// one of the client's parts through the event boundary, which catches what escapes and shows it
// after the call has returned; every change a part reports is painted from its state.

#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <filesystem>
#include <memory>

#include "core/event_boundary.h"
#include "core/lobby_client.h"
#include "core/ports/dialogs.h"
#include "core/ports/views.h"
#include "qt/widgets/skin.h"
#include "qt/widgets/window_drag.h"

class QLineEdit;
class QMenu;
class QMessageBox;

namespace hangarnet {

class CodePageText;
class ErrorPresenter;
class MessageBoxes;
class ChatView;
class DesktopNotices;
class PagerWindow;
class RoomSetupDialog;
class SmileyPicker;
class StatWindow;
class SeatGridWidget;
class FlatButton;
class UserListWidget;
class SkinButton;
class SkinLabel;
class PositionBar;
class ColourSwatch;
class RestoreWatch;

struct MainWindowSetup {
    Environment environment;
    std::filesystem::path skin_folder;    // the skin bitmaps
    std::filesystem::path config_folder;  // the placement file
};

class MainWindow : public QWidget,
                   public Dialogs,
                   public SessionView,
                   public LobbyView,
                   public UserListView,
                   public ChatInputView,
                   public HostingView,
                   public PagerView,
                   public StatsView {
    Q_OBJECT
  public:
    MainWindow(MachinePorts ports, MainWindowSetup setup);
    ~MainWindow() override;

    LobbyClient& client() { return *client_; }
    const CodePageText& text() const { return *text_; }
    EventBoundary& boundary() { return boundary_; }
    // The pager, room, smiley and statistics windows are made the first time they are wanted,
    // owned by this window; a test may hand in its own instead.
    void AttachWindows(PagerWindow* pager, RoomSetupDialog* room, SmileyPicker* smileys,
                       StatWindow* stats);

    // Start-up of the client, then everything painted from its state.
    void Create();
    // Shows the window where the placement file says, in the stored show state.
    void ShowPlaced();

    // Dialogs
    void ShowWarning(std::string_view text) override;
    void ShowError(std::string_view text) override;
    bool Confirm(std::string_view text) override;
    // SessionView
    void LoginChanged() override;
    void FocusNick() override;
    // LobbyView
    void RepaintGrid(int grid_tag) override;
    void ShowSlotName(int slot, std::string_view name) override;
    void RepaintUserList() override;
    // UserListView
    void SelectionChanged() override;
    void OpenUserMenu() override;
    void FocusUserList() override;
    // ChatInputView
    void InputChanged() override;
    std::optional<Colour> ChooseColour() override;
    // HostingView
    void OpenSeatMenu(bool kick_enabled) override;
    void ShowRoomWindow() override;
    void MinimiseApplication() override;
    // PagerView
    void PagerChanged() override;
    void ShowPagerWindow() override;
    bool PagerWindowVisible() const override;
    void FocusPagerMessage() override;
    // StatsView
    void ShowStatWindow() override;

    // The controls, by their names, for the other windows and the tests.
    SkinButton* close_button = nullptr;
    SkinButton* minimise_button = nullptr;
    QLineEdit* nick_edit = nullptr;
    QLineEdit* password_edit = nullptr;
    SkinButton* connect_button = nullptr;
    SkinButton* disconnect_button = nullptr;
    SkinButton* pager_button = nullptr;
    std::array<SkinButton*, 5> run_buttons{};     // run buttons, slots 1..4
    std::array<SkinLabel*, 5> slot_labels{};      // slot names, slots 1..4
    std::array<SeatGridWidget*, 9> seat_grids{};  // seat grids, tags 1..8
    QWidget* chat_panel = nullptr;
    ChatView* chat_view = nullptr;
    QWidget* smiley_strip = nullptr;
    std::array<FlatButton*, 8> quick_smileys{};  // tags 1..7
    FlatButton* more_smileys_button = nullptr;   // "More..."
    QLineEdit* chat_edit = nullptr;
    ColourSwatch* colour_swatch = nullptr;
    SkinButton* send_to_all_button = nullptr;
    SkinButton* blue_army_button = nullptr;
    SkinButton* red_army_button = nullptr;
    SkinButton* list_up_button = nullptr;
    PositionBar* list_position_bar = nullptr;
    UserListWidget* user_list = nullptr;
    SkinButton* list_down_button = nullptr;
    SkinLabel* version_label = nullptr;
    QMenu* seat_menu = nullptr;
    QMenu* user_menu = nullptr;

    // The error box, while one is open.
    QMessageBox* ErrorBox() const;
    // Errors reported while the window closed, when no box can be shown any more: on standard
    // error at once, and kept for the next start, which shows them.
    const QStringList& CloseErrors() const { return close_errors_; }

  Q_SIGNALS:
    // Closing has finished: the client is shut down.
    void closed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void BuildLoginArea();
    void BuildSlots();
    void BuildChatArea();
    void BuildUserList();
    void BuildMenus();
    void SetTabOrder();
    SkinButton* ImageButton(const char* name, const std::string& strip, int x, int y, int w, int h,
                            int tag = 0);
    QString ToText(std::string_view bytes) const;
    void SyncText(QLineEdit* edit, const std::string& bytes);
    std::string FromText(const QString& text) const;
    void SavePlacement();
    std::filesystem::path PlacementPath() const;
    std::filesystem::path ClosingErrorsPath() const;

    MainWindowSetup setup_;
    Skin skin_;
    std::unique_ptr<CodePageText> text_;
    std::unique_ptr<MessageBoxes> boxes_;
    std::unique_ptr<ErrorPresenter> errors_;
    std::unique_ptr<DesktopNotices> notices_;
    EventBoundary boundary_{*this};
    Browser& browser_;
    std::unique_ptr<LobbyClient> client_;
    WindowDrag drag_;
    RestoreWatch* restore_watch_ = nullptr;
    PagerWindow& Pager();
    RoomSetupDialog& Room();
    SmileyPicker& Smileys();
    StatWindow& Stats();
    // Made after the client, so they go before it.
    std::unique_ptr<PagerWindow> own_pager_;
    std::unique_ptr<RoomSetupDialog> own_room_;
    std::unique_ptr<SmileyPicker> own_smileys_;
    std::unique_ptr<StatWindow> own_stats_;
    PagerWindow* pager_window_ = nullptr;
    RoomSetupDialog* room_window_ = nullptr;
    SmileyPicker* smiley_picker_ = nullptr;
    StatWindow* stat_window_ = nullptr;
    QStringList close_errors_;
    QColor last_chosen_colour_ = Qt::black;
    bool close_done_ = false;
};

}  // namespace hangarnet
