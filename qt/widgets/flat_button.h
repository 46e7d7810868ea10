#pragma once
// A flat button of the smiley strip: a glyph or a caption on black, with a thin raised frame
// while the pointer is over it. Left button only; a click on release over the button.

#include <QAbstractButton>
#include <QPixmap>

namespace hangarnet {

class FlatButton : public QAbstractButton {
    Q_OBJECT
  public:
    FlatButton(QWidget* parent, int tag, const QPixmap& glyph, const QString& caption = {});
    int tag() const { return tag_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap glyph_;
    int tag_;
};

}  // namespace hangarnet
