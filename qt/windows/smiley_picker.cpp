/*
 * Builds a fixed-size grey tool dialog with one label per smiley, placed by the kPickerPictures
 * entry of its tag, and a Close button that rejects the dialog. Each label carries its tag and
 * picture path as dynamic properties, and the dialog filters its events. Pictures become QMovies
 * the first time the dialog shows, play while it is shown and pause when it hides. A left click on
 * a picture sends that tag's code to the chat through PictureClick, which goes through
 * boundary_.Run; the dialog stays open.
 */
#include "qt/windows/smiley_picker.h"

#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QScreen>
#include <QToolButton>

#include "core/chat/chat.h"
#include "core/event_boundary.h"

namespace hangarnet {

// Ordered by the smiley's picture name, which is the order of the tags.
const std::array<PickerPicture, kSmileyCount> kPickerPictures = {{
    {"beer.gif", 128, 8, 57, 16},      {"biggrin.gif", 56, 8, 15, 15},
    {"boks.gif", 144, 72, 62, 28},     {"bye.gif", 8, 32, 15, 15},
    {"cheek_ki.gif", 64, 128, 34, 15}, {"confused.gif", 8, 128, 15, 22},
    {"eyes.gif", 80, 80, 35, 38},      {"friday.gif", 144, 112, 57, 28},
    {"frown.gif", 80, 8, 15, 15},      {"idea.gif", 8, 56, 15, 32},
    {"lamer.gif", 88, 32, 15, 20},     {"love.gif", 32, 56, 19, 27},
    {"mad.gif", 32, 32, 15, 15},       {"pofig.gif", 120, 32, 18, 61},
    {"protest.gif", 8, 96, 26, 22},    {"puke.gif", 144, 32, 64, 32},
    {"rolleyes.gif", 104, 8, 15, 15},  {"shuffle.gif", 64, 32, 15, 20},
    {"smile.gif", 8, 8, 15, 15},       {"super.gif", 40, 88, 26, 28},
    {"tongue.gif", 64, 56, 15, 15},    {"wedge.gif", 32, 128, 19, 20},
    {"wink.gif", 32, 8, 15, 15},
}};

namespace {

// Client size of the dialog; the Close button at (1, 157), 220 x 22, fits inside it.
constexpr int kClientWidth = 221;
constexpr int kClientHeight = 182;
const QColor kPickerGrey(0x55, 0x55, 0x55);
// Names of the dynamic properties on each label: its tag, read back by eventFilter, and its
// picture path, read back by LoadPictures.
const char* const kTagProperty = "tag";
const char* const kFileProperty = "file";

}  // namespace

SmileyPicker::SmileyPicker(Chat& chat, const std::filesystem::path& picture_folder,
                           EventBoundary& boundary, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      chat_(chat),
      boundary_(boundary) {
    setObjectName(QStringLiteral("FormSmiles"));
    setWindowTitle(QStringLiteral("Smiles"));
    setFixedSize(kClientWidth, kClientHeight);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kPickerGrey);
    grey.setColor(QPalette::Button, kPickerGrey);
    grey.setColor(QPalette::ButtonText, Qt::white);
    setPalette(grey);
    setAutoFillBackground(true);

    const std::filesystem::path& folder = picture_folder;
    // Tags run from 1 to kSmileyCount and index kPickerPictures and pictures_ at tag - 1, so tag 1
    // takes the first entry, beer.gif at (128, 8).
    for (int tag = 1; tag <= static_cast<int>(kSmileyCount); ++tag) {
        const PickerPicture& place = kPickerPictures[static_cast<std::size_t>(tag - 1)];
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("RxGIFAnimator%1").arg(tag));
        picture->setProperty(kTagProperty, tag);
        picture->setGeometry(place.left, place.top, place.width, place.height);
        picture->setAlignment(Qt::AlignCenter);
        picture->setCursor(Qt::PointingHandCursor);
        picture->setProperty(kFileProperty, QString::fromStdString((folder / place.file).string()));
        // The dialog filters each label's events; eventFilter casts watched to QLabel because it
        // is installed only on these labels.
        picture->installEventFilter(this);
        pictures_[static_cast<std::size_t>(tag - 1)] = picture;
    }

    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("SpeedButton1"));
    close->setText(QStringLiteral("Close"));
    close->setAutoRaise(true);
    QFont bold = close->font();
    bold.setBold(true);
    close->setFont(bold);
    close->setGeometry(1, 157, 220, 22);
    // reject closes the dialog and ends the exec loop that ExecModal started.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
}

QLabel* SmileyPicker::Picture(int tag) const {
    // Tags outside 1 to kSmileyCount give null instead of reading past the array.
    if (tag < 1 || tag > static_cast<int>(kSmileyCount)) return nullptr;
    return pictures_[static_cast<std::size_t>(tag - 1)];
}

int SmileyPicker::ExecModal() {
    // Puts the dialog's centre on the centre of the screen's available area; e.g. an area of 1920
    // x 1040 at the origin has centre (959, 519) and the 221 x 182 rect has centre (110, 90), so
    // the dialog moves to (849, 429).
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    return exec();
}

void SmileyPicker::LoadPictures() {
    for (QLabel* picture : pictures_) {
        // A label that already has a movie keeps it, so showing the picker again does not reload
        // the files.
        if (picture->movie()) continue;
        // A missing picture leaves an empty control that still inserts its code.
        auto* movie = new QMovie(picture->property(kFileProperty).toString(), {}, picture);
        movie->setCacheMode(QMovie::CacheAll);
        picture->setMovie(movie);
        // Shows the first frame at once, so a picture has content before its movie starts.
        movie->jumpToFrame(0);
    }
}

void SmileyPicker::showEvent(QShowEvent* event) {
    // After LoadPictures every label has a movie, so movie() is not null below; invalid movies are
    // left stopped.
    LoadPictures();
    for (QLabel* picture : pictures_)
        if (picture->movie()->isValid()) picture->movie()->start();
    QDialog::showEvent(event);
}

void SmileyPicker::hideEvent(QHideEvent* event) {
    for (QLabel* picture : pictures_)
        if (picture->movie()) picture->movie()->setPaused(true);
    QDialog::hideEvent(event);
}

bool SmileyPicker::eventFilter(QObject* watched, QEvent* event) {
    // A click is a left press and release on the same picture.
    if (event->type() == QEvent::MouseButtonPress)
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* picture = static_cast<QLabel*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt delivers the release to the label that took the press, so the rect test means the
        // pointer is still over that picture; a release dragged off it falls through unhandled.
        if (mouse->button() == Qt::LeftButton &&
            picture->rect().contains(mouse->position().toPoint())) {
            PictureClick(picture->property(kTagProperty).toInt());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SmileyPicker::PictureClick(int tag) {
    // PickerCode turns the tag into its smiley code, and the append goes through boundary_.Run
    // rather than straight to chat_.
    boundary_.Run([&] { chat_.AppendSmileyCode(PickerCode(tag)); });
}

}  // namespace hangarnet
