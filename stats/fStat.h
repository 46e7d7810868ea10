#pragma once
// FormStat, the pilot statistics window: created hidden at start-up, shown when the server's
// figures arrive. Its widgets come with the statistics window's own work.

#include <QWidget>

namespace hangarnet {

class Lobby;

class TFormStat : public QWidget {
    Q_OBJECT
  public:
    TFormStat(Lobby& lobby, QWidget* parent = nullptr);
    // The statistics changed: paint them.
    void Refresh() {}

  private:
    Lobby& lobby_;
};

}  // namespace hangarnet
