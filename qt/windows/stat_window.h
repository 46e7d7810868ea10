#pragma once
// The pilot statistics window: the pilot's name and the 14 rows of figures the lobby server sent.
// A reply shows it or brings it to the front.

#include <QWidget>

class QLabel;
class QTableWidget;

namespace hangarnet {

class CodePageText;
class PilotStats;

class StatWindow : public QWidget {
    Q_OBJECT
  public:
    StatWindow(const PilotStats& stats, const CodePageText& text, QWidget* parent = nullptr);

    // Paints the heading and the grid from the figures.
    void Refresh();
    // Paints, then shows the window (centred on the desktop the first time) or brings it to the
    // front.
    void ShowOrRaise();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int ColumnEdgeAt(int x) const;

    const PilotStats& stats_;
    const CodePageText& text_;
    QLabel* label_pilot_ = nullptr;
    QTableWidget* grid_ = nullptr;
    int sizing_column_ = -1;  // the column whose right line is being dragged
    bool placed_ = false;
};

}  // namespace hangarnet
