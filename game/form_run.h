#pragma once
// FormRun, the room set-up window: created hidden at start-up and shown modal by the main window
// when the host starts a slot's game. Its widgets come with the room set-up window's own work;
// until then it closes at once without confirming, so no game starts.

#include <QWidget>

namespace hangarnet {

class Lobby;

class TFormRun : public QWidget {
    Q_OBJECT
  public:
    TFormRun(Lobby& lobby, QWidget* parent = nullptr);
    // Shows the window modal and returns when it has closed; the lobby's room model then says
    // whether it closed with OK.
    void ShowModal();

  private:
    Lobby& lobby_;
};

}  // namespace hangarnet
