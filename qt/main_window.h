#pragma once
// FormMain, the main window: a borderless 800 x 600 skinned window that owns the lobby client
// for the whole run and is its Screen. Every widget event becomes a call of one of the lobby's
// handlers through Call(), which catches what escapes a handler and shows it after the handler
// has returned; every change the lobby reports is painted from its state.

#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <filesystem>
#include <memory>

#include "platform/qt/qt_adapters.h"
#include "core/lobby_client.h"
#include "qt/widgets/skin.h"
#include "qt/widgets/window_drag.h"

class QLineEdit;
class QMenu;
class QMessageBox;

namespace hangarnet {

class ErrorPresenter;
class MessageBoxes;
class TChatView;
class TFormPager;
class TFormRun;
class TFormSmiles;
class TFormStat;
class TSeatGrid;
class TSpeedButton;
class TUserList;
class TVsButton;
class TVsLabel;
class TVsProgressBar;
class TShapeColor;

// The machine as the lobby reaches it: everything but the windows, which the main window is.
struct MachinePorts {
    LobbySocket& socket;
    Sounds& sounds;
    Timers& timers;
    Browser& browser;
    Clock& clock;
    FileLocator& files;
    SimulatorHost& simulator;
    HttpFetch& http;
};

struct MainWindowSetup {
    Environment environment;
    std::filesystem::path skin_folder;    // the skin bitmaps
    std::filesystem::path config_folder;  // the placement file
};

class TFormMain : public QWidget, public Screen {
    Q_OBJECT
  public:
    TFormMain(MachinePorts ports, MainWindowSetup setup);
    ~TFormMain() override;

    Lobby& lobby() { return *lobby_; }
    const CodePageText& text() const { return *text_; }
    ErrorPresenter& errors() { return *errors_; }
    void SetOtherWindows(TFormPager* pager, TFormRun* run, TFormSmiles* smiles, TFormStat* stat);

    // Start-up through the lobby (FormCreate), then everything painted from its state.
    void Create();
    // Shows the window where the placement file says, in the stored show state.
    void ShowPlaced();

    // Runs a call into the lobby; an exception that escapes it is shown after it has returned.
    template <typename Fn>
    void Call(Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ShowError(e.what());
        }
    }

    // ---- Screen
    void RepaintGrid(int grid_tag) override;
    void ShowSlotName(int slot, std::string_view name) override;
    void RepaintUserList() override;
    void StateChanged() override;
    void ShowWarning(std::string_view text) override;
    void ShowError(std::string_view text) override;
    bool Confirm(std::string_view text) override;
    void OpenSeatMenu(bool kick_enabled) override;
    void OpenUserMenu() override;
    void ShowRoomWindow() override;
    std::optional<Colour> ChooseColour() override;
    void ShowPagerWindow() override;
    bool PagerWindowVisible() const override;
    void FocusPagerMessage() override;
    void ShowStatWindow() override;
    void FocusNick() override;
    void FocusUserList() override;
    void MinimiseApplication() override;

    // The controls, by their names, for the other windows and the tests.
    TVsButton* VsButtonClose = nullptr;
    TVsButton* VsButtonMin = nullptr;
    QLineEdit* EditNick = nullptr;
    QLineEdit* EditPass = nullptr;
    TVsButton* VsButtonConn = nullptr;
    TVsButton* VsButtonDisco = nullptr;
    TVsButton* VsButtonPager = nullptr;
    std::array<TVsButton*, 5> VsButton{};  // run buttons, slots 1..4
    std::array<TVsLabel*, 5> VsLabelG{};   // slot names, slots 1..4
    std::array<TSeatGrid*, 9> DG{};        // seat grids, tags 1..8
    QWidget* PanelChat = nullptr;
    TChatView* WebPage = nullptr;
    QWidget* SmileyStrip = nullptr;
    std::array<TSpeedButton*, 8> QuickSmiley{};  // SpeedButton5..12, tags 1..7
    TSpeedButton* SpeedButton13 = nullptr;       // "More..."
    QLineEdit* EditChat = nullptr;
    TShapeColor* ShapeColor = nullptr;
    TVsButton* VsButtonAll = nullptr;
    TVsButton* VsButtonOKL = nullptr;
    TVsButton* VsButtonVVS = nullptr;
    TVsButton* VsButtonUp = nullptr;
    TVsProgressBar* VsProgressBar1 = nullptr;
    TUserList* RxDrawGridAll = nullptr;
    TVsButton* VsButtonDown = nullptr;
    TVsLabel* LabelVer = nullptr;
    QMenu* PopupMenu = nullptr;
    QMenu* PopupMenuAll = nullptr;

    // The error box, while one is open.
    QMessageBox* ErrorBox() const;
    // Errors reported while the window closed, when no box can be shown any more.
    const QStringList& CloseErrors() const { return close_errors_; }

  Q_SIGNALS:
    // The lobby's state changed: the other windows repaint from it.
    void stateChanged();
    // Closing has finished: the lobby is shut down.
    void closed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void BuildLoginArea();
    void BuildSlots();
    void BuildChatArea();
    void BuildUserList();
    void BuildMenus();
    void SetTabOrder();
    TVsButton* ImageButton(const char* name, const std::string& strip, int x, int y, int w, int h,
                           int tag = 0);
    QString ToText(std::string_view bytes) const;
    std::string FromText(const QString& text) const;
    void SavePlacement();
    std::filesystem::path PlacementPath() const;

    MainWindowSetup setup_;
    Skin skin_;
    std::unique_ptr<CodePageText> text_;
    std::unique_ptr<MessageBoxes> boxes_;
    std::unique_ptr<ErrorPresenter> errors_;
    Browser& browser_;
    std::unique_ptr<Lobby> lobby_;
    WindowDrag drag_;
    TFormPager* form_pager_ = nullptr;
    TFormRun* form_run_ = nullptr;
    TFormSmiles* form_smiles_ = nullptr;
    TFormStat* form_stat_ = nullptr;
    QStringList close_errors_;
    QColor last_chosen_colour_ = Qt::black;
    bool close_done_ = false;
};

}  // namespace hangarnet
