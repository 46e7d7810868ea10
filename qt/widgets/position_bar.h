#pragma once
// A position bar: a value from 0 to 100 painted as that share of the width, from the left, with
// a piece of bitmap repeated along it.

#include <QPixmap>
#include <QWidget>

namespace hangarnet {

class PositionBar : public QWidget {
    Q_OBJECT
  public:
    PositionBar(QWidget* parent, const QPixmap& piece);
    void SetValue(int value);
    int Value() const { return value_; }
    // Pixels painted: width x value / 100, cut to a whole pixel.
    int PaintedWidth() const { return width() * value_ / 100; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap piece_;
    int value_ = 100;
};

}  // namespace hangarnet
