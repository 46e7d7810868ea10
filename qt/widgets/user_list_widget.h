#pragma once
// The lobby user list: 40 rows of 14 pixels, the nick and the state label of
// roster entry r in row r. The selected row is the core's; only the left button moves it (to the
// row under the pointer when it goes down), the keys move it too, and any button's release is
// reported so the core can open the user menu. The list scrolls to keep the selection in view.
// The core asks for a repaint after every read from the lobby; the list repaints only when what
// it shows has changed, so a flood of chat lines costs it nothing.

#include <QWidget>

#include <cstddef>

namespace hangarnet {

class CodePageText;
class LobbyState;
class UserList;
class Skin;

inline constexpr int kUserRowHeight = 14;
inline constexpr int kUserNickWidth = 103;

class UserListWidget : public QWidget {
    Q_OBJECT
  public:
    UserListWidget(QWidget* parent, const LobbyState& lobby, const UserList& selection,
                   const Skin& skin, const CodePageText& text);

    int TopRow() const { return top_row_; }
    int RowAt(int y) const { return top_row_ + y / kUserRowHeight; }
    // Scrolls so that the selected row is fully visible, then repaints.
    void FollowSelection();
    // Repaints when the rows shown, their texts or the selection differ from the last paint.
    void RepaintIfChanged();

  Q_SIGNALS:
    void rowClicked(int row);  // a left press on a row, or a key that moved the selection
    void keyDown();            // before a selection key takes effect
    void mouseReleased();      // any button

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int FullyVisibleRows() const { return height() / kUserRowHeight; }
    void PaintRow(QPainter& painter, int row, int y);
    std::size_t ShownContent() const;

    const LobbyState& lobby_;
    const UserList& selection_;
    const Skin& skin_;
    const CodePageText& text_;
    int top_row_ = 0;
    std::size_t painted_content_ = 0;
};

}  // namespace hangarnet
