#pragma once
// FormPager, the pager window: created hidden at start-up, shown by the pager lamp and the menus.
// Its widgets come with the pager window's own work.

#include <QWidget>

namespace hangarnet {

class Lobby;

class TFormPager : public QWidget {
    Q_OBJECT
  public:
    TFormPager(Lobby& lobby, QWidget* parent = nullptr);
    // The pager state changed: paint it.
    void Refresh() {}
    void FocusMessage() {}

  private:
    Lobby& lobby_;
};

}  // namespace hangarnet
