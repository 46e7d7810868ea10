#pragma once
// FormSmiles, the smiley picker: created hidden at start-up, shown modal by "More...". Its
// pictures come with the picker's own work.

#include <QWidget>

namespace hangarnet {

class Lobby;

class TFormSmiles : public QWidget {
    Q_OBJECT
  public:
    TFormSmiles(Lobby& lobby, QWidget* parent = nullptr);
    // Shows the picker modal; returns when it has closed.
    void ShowModal();

  private:
    Lobby& lobby_;
};

}  // namespace hangarnet
