#pragma once
// The chat colour swatch: a small rectangle with a grey outline, filled with the chat colour. A
// press of any mouse button on it is reported.

#include <QColor>
#include <QWidget>

namespace hangarnet {

class ColourSwatch : public QWidget {
    Q_OBJECT
  public:
    explicit ColourSwatch(QWidget* parent);
    void SetFill(const QColor& colour);
    QColor Fill() const { return fill_; }

  Q_SIGNALS:
    void pressed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QColor fill_ = Qt::white;
};

}  // namespace hangarnet
