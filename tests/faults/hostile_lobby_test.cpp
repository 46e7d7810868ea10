// A hostile lobby on loopback against the main window on the real socket: markup where plain
// text belongs, a flood of broken numbers, a two-level inflation bomb. Each case prints the
// figures scripts/measure-hostile reports (longest event-loop pause, resident memory, boxes
// opened); the test itself fails only on a stuck loop, a lost frame, live markup or more than
// one box.

#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

#include "core/chat/pager.h"
#include "qt/widgets/skin_button.h"
#include "qt/widgets/skin_label.h"
#include "qt/windows/pager_window.h"
#include "qt/windows/room_setup_dialog.h"
#include "qt/windows/smiley_picker.h"
#include "qt/windows/stat_window.h"
#include "tests/faults/lobby_window.h"

namespace hangarnet::testing {
namespace {

// Opens of one file, seen through inotify: a picture named in markup must never be read.
class OpenWatch {
  public:
    explicit OpenWatch(const fs::path& file) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch() { ::close(fd_); }
    bool Opened() const {
        char events[4096];
        return ::read(fd_, events, sizeof events) > 0;
    }

  private:
    int fd_ = -1;
};

// Every address a click asked the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    UrlRecorder() {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~UrlRecorder() override {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList opened;

  public Q_SLOTS:
    void Open(const QUrl& url) { opened << url.toString(); }
};

// Clicks along every line of the label, where a link would be.
void ClickAcross(QLabel* label) {
    for (int y = 2; y < label->height(); y += 6)
        for (int x = 1; x < label->width(); x += 3)
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(x, y));
}

// What a case cost, printed for scripts/measure-hostile.
void PrintFigures(const char* name, qint64 pause_ms, long peak_growth_kib, int boxes,
                  qint64 total_ms) {
    std::printf(
        "[ hostile ] %s: longest pause %lld ms, peak resident +%ld MiB, boxes opened %d, "
        "handled in %lld ms\n",
        name, static_cast<long long>(pause_ms), peak_growth_kib / 1024, boxes,
        static_cast<long long>(total_ms));
    std::fflush(stdout);
}

class HostileLobby : public LobbyWindow {
  protected:
    HostileLobby()
        : pager_window(client().pager(), form->text(), form->boundary()),
          room_window(client().hosting().Room(), form->text(), form->boundary(), form.get()),
          smiley_picker(client().chat(), folder / "picker", form->boundary(), form.get()),
          stat_window(client().stats(), form->text()) {
        form->AttachWindows(&pager_window, &room_window, &smiley_picker, &stat_window);
    }
    ~HostileLobby() override { form->AttachWindows(nullptr, nullptr, nullptr, nullptr); }

    // Sends the stream and a good line behind it, and measures until that line is shown.
    void Measure(const char* name, RawConnection& peer, const std::string& stream) {
        BoxCounter boxes;
        CloseMessageBoxes();
        ResetPeakResident();
        const long peak_before = PeakResidentKiB();
        QElapsedTimer total;
        total.start();
        watch.Restart();
        peer.Send(stream);
        const std::string marker = std::string("still here after ") + name;
        peer.Send(ChatFrame("Bob: " + marker));
        EXPECT_TRUE(WaitUntil([&] { return ChatHas(marker); }, 180000));
        const qint64 handled_ms = total.elapsed();
        QTest::qWait(50);  // the error box opens now
        PrintFigures(name, watch.LongestPauseMs(), PeakResidentKiB() - peak_before, boxes.opened(),
                     handled_ms);
        EXPECT_LT(watch.LongestPauseMs(), kStuckMs) << "the event loop stood still";
        EXPECT_LE(boxes.opened(), 1);
        EXPECT_TRUE(socket.IsOpen());
    }

    PagerWindow pager_window;
    RoomSetupDialog room_window;
    SmileyPicker smiley_picker;
    StatWindow stat_window;
};

TEST_F(HostileLobby, MarkupFromTheLobbyIsShownAsPlainText) {
    const fs::path picture = folder / "picture.png";
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
    const std::string markup =
        "<a href=\"file:///etc/passwd\">x</a><img src=\"" + picture.string() + "\"><b>bold</b>";
    OpenWatch picture_opens(picture);
    UrlRecorder desktop;

    RawConnection peer = LogIn();
    std::string stream = EncodeFrame("LimitPlayers\n" + markup + "\n3");
    stream += EncodeFrame("SlotName\n1\n" + markup);
    stream += EncodeFrame("Pager\nBob\n" + markup);
    std::string stat = "GetStatUser\n" + markup + "\n0\n";
    for (int row = 0; row < 28; ++row)
        stat += std::to_string(row) + "\n";
    stream += EncodeFrame(stat);
    peer.Send(stream);
    ASSERT_TRUE(WaitUntil([&] { return form->ErrorBox() != nullptr && stat_window.isVisible(); }));
    form->pager_button->click();
    ASSERT_TRUE(WaitUntil([&] { return pager_window.isVisible(); }));
    QTest::qWait(50);

    const QString literal = QString::fromStdString(markup);
    auto* box_label = form->ErrorBox()->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(box_label, nullptr);
    auto* pilot_label = stat_window.findChild<QLabel*>("LabelPilot");
    ASSERT_NE(pilot_label, nullptr);
    const std::pair<const char*, QLabel*> labels[] = {
        {"error box", box_label},
        {"slot name", form->slot_labels[1]},
        {"pilot", pilot_label},
    };
    for (const auto& [name, label] : labels) {
        SCOPED_TRACE(name);
        // A slot name this long is cut with an ellipsis: its start is there, tags and all.
        EXPECT_TRUE(label->text().contains(literal.left(30))) << label->text().toStdString();
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        ClickAcross(label);
    }
    // The cut slot name is whole in its tooltip, as text.
    QTextDocument tool_tip;
    tool_tip.setHtml(form->slot_labels[1]->toolTip());
    EXPECT_EQ(tool_tip.toPlainText(), literal);
    auto* pager_log = pager_window.findChild<QWidget*>("RxRichEditMsg");
    ASSERT_NE(pager_log, nullptr);
    EXPECT_TRUE(pager_log->property("plainText").toString().contains(literal));
    QTest::qWait(50);
    const bool picture_read = picture_opens.Opened();
    std::printf("[ hostile ] markup: links opened by clicks %lld, picture named by the lobby %s\n",
                static_cast<long long>(desktop.opened.size()), picture_read ? "read" : "not read");
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(", ").toStdString();
    EXPECT_FALSE(picture_read) << "a picture named by the lobby was read";
}

TEST_F(HostileLobby, FloodOfBrokenNumbersCostsOneBoxAndACount) {
    RawConnection peer = LogIn();
    constexpr int kFrames = 100000;
    std::string stream;
    for (int i = 0; i < kFrames; ++i)
        stream += EncodeFrame("LimitPlayers\n1\nx");
    Measure("broken numbers", peer, stream);
    ASSERT_NE(form->ErrorBox(), nullptr);
    const QString text = form->ErrorBox()->text();
    EXPECT_TRUE(text.startsWith("'x' is not a valid integer value")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString("%1 more errors followed.").arg(kFrames - 1)))
        << text.toStdString();
}

TEST_F(HostileLobby, TwoLevelInflationBomb) {
    RawConnection peer = LogIn();
    // Every inner frame inflates to 15 MiB; the outer one holds 400 of them in about 10 KB.
    const std::string inner = EncodeFrame(Compress(std::string(15u << 20, '\0')), kFlagCompressed);
    std::string inners;
    for (int i = 0; i < 400; ++i)
        inners += inner;
    const std::string bomb = EncodeFrame(Compress(inners), kFlagCompressed);
    ASSERT_LT(bomb.size(), 16u * 1024);
    Measure("two-level bomb", peer, bomb);
    EXPECT_NE(form->ErrorBox(), nullptr);
}

}  // namespace
}  // namespace hangarnet::testing

#include "hostile_lobby_test.moc"
