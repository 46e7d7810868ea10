#pragma once
// The room set-up window: room name, player limit, game type and the coop mission download. It
// paints the room model and forwards the user's changes to it; the download's progress arrives
// in the model through the HTTP adapter and is painted live while the window is shown. Every
// way of closing it sends the room name.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;

namespace hangarnet {

class CodePageText;
class EventBoundary;
class RoomSetup;

// The hint of the load button, as the window has always shown it.
inline constexpr char kLoadMissionHint[] = "Загрузить миссию";  // UTF-8

class RoomSetupDialog : public QDialog {
    Q_OBJECT
  public:
    RoomSetupDialog(RoomSetup& room, const CodePageText& text, EventBoundary& boundary,
                    QWidget* parent = nullptr);

    // Paints the model, puts the window's top-left corner at `top_left` (kept on that screen)
    // and runs it modally. Accepted (1) when closed with "RunGame", Rejected (0) otherwise;
    // the model's state says the same.
    int ExecAt(QPoint top_left);

    // Paints the window from the room model.
    void Refresh();

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void LoadMission();
    void ShowStatus(const QString& status);

    RoomSetup& room_;
    const CodePageText& text_;
    EventBoundary& boundary_;

    QLineEdit* edit_room_ = nullptr;
    QComboBox* combo_max_ = nullptr;
    QRadioButton* coop_ = nullptr;
    QRadioButton* dogfight_ = nullptr;
    QToolButton* load_ = nullptr;
    QSpinBox* mis_num_ = nullptr;
    QToolButton* run_ = nullptr;
    QLabel* status_ = nullptr;  // the status bar's one panel
    QProgressBar* gauge_ = nullptr;
    QTimer* live_ = nullptr;  // repaints the download's progress while shown

    bool painting_ = false;  // widget changes made by Refresh are not the user's
};

}  // namespace hangarnet
