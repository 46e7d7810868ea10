#pragma once
// The pilot statistics window (FormStat): the pilot's name and the 14 rows of figures the lobby
// server sent, painted from lobby.stats(). A reply shows it or brings it to the front.

#include <QWidget>

class QLabel;
class QTableWidget;

namespace hangarnet {

class CodePageText;
class Lobby;

class TFormStat : public QWidget {
    Q_OBJECT
  public:
    TFormStat(Lobby& lobby, const CodePageText& text, QWidget* parent = nullptr);

    // Paints the heading and the grid from lobby.stats().
    void Refresh();
    // Paints, then shows the window (centred on the desktop the first time) or brings it to the
    // front.
    void ShowOrRaise();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int ColumnEdgeAt(int x) const;

    Lobby& lobby_;
    const CodePageText& text_;
    QLabel* label_pilot_ = nullptr;
    QTableWidget* grid_ = nullptr;  // RxDrawGrid1
    int sizing_column_ = -1;        // the column whose right line is being dragged
    bool placed_ = false;
};

}  // namespace hangarnet
