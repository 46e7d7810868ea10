#pragma once
// The smiley picker: 23 animated smileys; a click appends the smiley's code to the
// chat input line and leaves the picker open. The pictures come from the program folder's
// skin/picker/ and play only while the picker is shown.

#include <QDialog>

#include <array>
#include <filesystem>

#include "core/chat/smileys.h"

class QLabel;

namespace hangarnet {

class Chat;
class EventBoundary;

// A picture control of the picker, by its tag (1 to 23).
struct PickerPicture {
    const char* file;  // in skin/picker/
    int left, top, width, height;
};
extern const std::array<PickerPicture, kSmileyCount> kPickerPictures;

class SmileyPicker : public QDialog {
    Q_OBJECT
  public:
    // The animated pictures are read from `picture_folder`.
    SmileyPicker(Chat& chat, const std::filesystem::path& picture_folder, EventBoundary& boundary,
                 QWidget* parent = nullptr);

    // Shows the picker modally, centred on the desktop; returns when it closes.
    int ExecModal();

    // The picture of a tag (1 to 23).
    QLabel* Picture(int tag) const;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The pictures load when the picker first shows, not with the program.
    void LoadPictures();
    void PictureClick(int tag);

    Chat& chat_;
    EventBoundary& boundary_;
    std::array<QLabel*, kSmileyCount> pictures_{};
};

}  // namespace hangarnet
