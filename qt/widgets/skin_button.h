#pragma once
// SkinButton: an image button whose face is one frame of a strip of five: 0 normal, 1 pressed or
// latched, 2 disabled, 3 disabled and latched, 4 under the pointer. Only the left button acts; a
// click is reported when the left button is released over the button after going down on it. A
// switch button latches and releases at each click. The whole rectangle is live.

#include <QAbstractButton>
#include <QPixmap>

namespace hangarnet {

class SkinButton : public QAbstractButton {
    Q_OBJECT
  public:
    SkinButton(QWidget* parent, const QPixmap& strip, int tag = 0);

    int tag() const { return tag_; }
    // A switch button keeps its latched state between clicks (pager_button).
    void SetSwitch(bool on) { setCheckable(on); }
    void SetLatched(bool latched) { setChecked(latched); }
    bool Latched() const { return isChecked(); }
    // The strip frame the button shows now.
    int Frame() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QPixmap strip_;
    int tag_;
};

}  // namespace hangarnet
