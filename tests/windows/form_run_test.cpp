// The room set-up window: the messages it sends, and a mission download from a real HTTP server
// on loopback into a temporary simulator folder, painted while it runs.

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>

#include "windows_test.h"

namespace hangarnet::testing {
namespace {

// Answers GET requests by the file name at the end of the path. A reply may stop after a number
// of body bytes until Release().
class LoopbackHttpServer {
  public:
    struct Reply {
        QByteArray body;
        // A negative value sends the whole body at once. Zero or more sends the headers, then that
        // many body bytes after 300 ms, and keeps the rest until Release.
        qsizetype hold_after = -1;
    };
    std::map<QString, Reply> replies;  // anything else: 404
    std::vector<QString> paths;        // the requests' paths, decoded

    LoopbackHttpServer() {
        // Port 0 lets the system choose a free port. Web() reads the chosen port back.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // Drains every pending connection, since a single signal can stand for several.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                Serve(socket);
        });
    }
    std::string Web() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
    bool Holding() const { return !held_.empty(); }
    void Release() {
        // Writes each held remainder, closes the connection, and forgets it, so a second Release
        // does nothing.
        for (auto& [socket, rest] : held_) {
            socket->write(rest);
            socket->disconnectFromHost();
        }
        held_.clear();
    }

  private:
    void Serve(QTcpSocket* socket) {
        // Parenting the socket to the server means every accepted socket is deleted along with the
        // server.
        socket->setParent(&server_);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Request bytes build up per socket across readyRead calls until the blank line that
            // ends the headers arrives.
            QByteArray& request = requests_[socket];
            request += socket->readAll();
            if (!request.contains("\r\n\r\n")) return;
            // For example, the second space-separated token of "GET /a/b.mis HTTP/1.1" is
            // "/a/b.mis".
            const QByteArray target = request.split(' ').value(1);
            // One request per connection: anything after it is not read.
            requests_.erase(socket);
            QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
            const QString path = QUrl::fromPercentEncoding(target);
            paths.push_back(path);
            // Either slash separates path parts, so "/zim/missions\ZIDIV12.mis" is looked up as
            // "ZIDIV12.mis".
            const QString name = path.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
            const auto found = replies.find(name);
            if (found == replies.end()) {
                socket->write(
                    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                    "Connection: close\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            const Reply& reply = found->second;
            // Content-Length is the full body size even when part of the body is held back, so the
            // client sees a transfer that has not finished.
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                "Content-Length: " +
                QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n");
            if (reply.hold_after >= 0) {
                // The client reports progress at most every 100 ms from the request's start:
                // the first part comes late enough to be reported on its own.
                const QByteArray first = reply.body.left(reply.hold_after);
                QTimer::singleShot(300, socket, [socket, first] { socket->write(first); });
                held_.emplace_back(socket, reply.body.mid(reply.hold_after));
                return;
            }
            socket->write(reply.body);
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> requests_;
    std::vector<std::pair<QTcpSocket*, QByteArray>> held_;
};

// An unreadable file yields a marker text rather than an empty array, so a missing file cannot
// match an expected empty content.
QByteArray ReadAll(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class FormRunTest : public WindowsTest {
  protected:
    // Bob in seat 0 of slot 2, which he clicked last; the window prepared as his run button
    // prepares it.
    void HostSlotTwo(const std::string& web = "http://127.0.0.1") {
        h.LogIn("Bob", web);
        h.Receive({WindowHarness::EnterSlot("10.0.0.5", "Bob", 2, 0)});
        h.client.hosting().ClickSeat(3, 0);
        h.client.hosting().Room().Prepare(2, 16, "", 2);
        // Messages from logging in and seating are dropped, leaving only what the room sends.
        h.socket.sent.clear();
    }
    // Types a mission number and presses Enter in the number field.
    void LoadByEnter(const char* number) {
        auto* mis_num = Control<QSpinBox>(&h.room, "MisNum");
        // Selecting everything first makes the typed digits replace the field's old value.
        mis_num->selectAll();
        QTest::keyClicks(mis_num, number);
        QTest::keyClick(mis_num, Qt::Key_Return);
    }
    // Reads the first label in the room window's status bar.
    QString Status() { return h.room.findChild<QStatusBar*>()->findChild<QLabel*>()->text(); }
    QToolButton* Load() { return Control<QToolButton>(&h.room, "RxSpeedButtonLoad"); }
    QProgressBar* Gauge() { return Control<QProgressBar>(&h.room, "Gauge"); }
};

// The combo offers five limits, starting at 8x8 for the slot's 16 players. One step up gives 7x7,
// which is sent as 14, seven per side. Both ways of closing must send the limit and then the typed
// room name, return Rejected, and start no simulator.
TEST_F(FormRunTest, PickingALimitSendsItAndEveryWayOfClosingSendsTheRoomName) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"close box", [&] { h.room.close(); }},
        {"Escape", [&] { QTest::keyClick(&h.room, Qt::Key_Escape); }},
    };
    HostSlotTwo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.socket.sent.clear();
        // HostGame returns only after the room closes, so the steps run from this hook while the
        // room is open.
        h.views.while_room_open = [&] {
            auto* combo = Control<QComboBox>(&h.room, "ComboBoxMax");
            EXPECT_EQ(combo->count(), 5);
            EXPECT_EQ(combo->currentText(), "8x8");  // the slot's limit of 16, split
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Up);
            EXPECT_EQ(combo->currentText(), "7x7");
            auto* room = Control<QLineEdit>(&h.room, "EditRoom");
            room->selectAll();
            QTest::keyClicks(room, "Big Raid");
            c.close();
        };
        // The same steps are checked for each way of closing.
        h.client.hosting().HostGame(2);
        EXPECT_EQ(h.socket.sent,
                  (std::vector<std::string>{"LimitPlayers\n2\n14", "SlotName\n2\nBig Raid"}));
        EXPECT_EQ(h.views.room_result, QDialog::Rejected);
        EXPECT_TRUE(h.simulator.started.empty());
    }
}

TEST_F(FormRunTest, RunGameClosesWithOkAfterSendingTheRoomName) {
    HostSlotTwo();
    h.views.while_room_open = [&] {
        // The test expects the simulator's command line to carry the chosen dogfight type.
        h.room.findChildren<QRadioButton*>().at(1)->click();  // Dogfight
        QTest::mouseClick(Control<QToolButton>(&h.room, "SpeedButton1"), Qt::LeftButton);
    };
    h.client.hosting().HostGame(2);
    EXPECT_EQ(h.views.room_result, QDialog::Accepted);
    ASSERT_GE(h.socket.sent.size(), 2u);
    EXPECT_EQ(h.socket.sent[0].rfind("SlotName\n2\n", 0), 0u) << h.socket.sent[0];
    // The room name is sent first, then RunGame with the slot and the host's address.
    EXPECT_EQ(h.socket.sent[1], "RunGame\n2\n10.0.0.5");
    ASSERT_EQ(h.simulator.started.size(), 1u);
    EXPECT_NE(h.simulator.started[0].find("-type dogfight"), std::string::npos)
        << h.simulator.started[0];
}

TEST_F(FormRunTest, MissionDownloadPaintsItsProgressAndLandsInTheSimulatorFolder) {
    LoopbackHttpServer server;
    // Bytes of i*7 make a misplaced or missing byte show up when the file is compared.
    QByteArray mission(1000, '\0');
    for (int i = 0; i < mission.size(); ++i)
        mission[i] = static_cast<char>(i * 7);
    server.replies[QStringLiteral("ZIDIV12.properties")] = {"Name Big Raid\r\nAuthor=Ann\r\n"};
    // The mission stops after 500 of its 1000 bytes until Release, so progress can be checked
    // mid-transfer.
    server.replies[QStringLiteral("ZIDIV12.mis")] = {mission, 500};
    HostSlotTwo(server.Web());
    h.room.show();

    LoadByEnter("12");
    // The Load button stays disabled for as long as the download runs.
    EXPECT_FALSE(Load()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gauge()->value() == 65; }, 10000))
        << Gauge()->value() << " " << Status().toStdString();
    EXPECT_EQ(Status(), "500 bytes out of 1000 transferred");
    EXPECT_FALSE(Load()->isEnabled());

    // Sends the held 500 bytes and closes the connection, letting the download finish.
    server.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Load()->isEnabled(); }, 10000));
    EXPECT_EQ(Gauge()->value(), 0);
    EXPECT_EQ(Status(), "Done");
    // The room name is the text after "Name" in the properties file, leading space included.
    EXPECT_EQ(Control<QLineEdit>(&h.room, "EditRoom")->text(), " Big Raid");
    EXPECT_EQ(ReadAll(h.MissionFolder() / "ZIDIV12.mis"), mission);
    EXPECT_EQ(ReadAll(h.MissionFolder() / "ZIDIV12.properties"), "Name Big Raid\r\nAuthor=Ann\r\n");
    // The properties file is asked for before the mission, and both requests use a backslash
    // before the file name.
    EXPECT_EQ(server.paths, (std::vector<QString>{"/zim/missions\\ZIDIV12.properties",
                                                  "/zim/missions\\ZIDIV12.mis"}));

    h.room.close();
    EXPECT_EQ(h.socket.sent, std::vector<std::string>{"SlotName\n2\n Big Raid"});
}

TEST_F(FormRunTest, FailedDownloadSaysSoAndGivesTheButtonBack) {
    // Both requests get a 404. The test expects both to be made, the room name to stay as typed,
    // and no box to open.
    LoopbackHttpServer server;  // knows no missions
    HostSlotTwo(server.Web());
    h.room.show();
    Control<QLineEdit>(&h.room, "EditRoom")->setText("kept");
    h.client.hosting().Room().SetRoomName("kept");

    QTest::mouseClick(Load(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Load()->isEnabled(); }, 10000));
    EXPECT_EQ(Status(), "Error loading!");
    EXPECT_EQ(Gauge()->value(), 0);
    EXPECT_EQ(Control<QLineEdit>(&h.room, "EditRoom")->text(), "kept");
    EXPECT_EQ(server.paths.size(), 2u) << "the mission is asked for without its properties";
    EXPECT_TRUE(OpenBoxes().empty());
}

TEST_F(FormRunTest, MissingSimulatorFolderIsShownAsAnErrorAndKeepsTheButton) {
    HostSlotTwo();
    // Without the mission folder, the test expects no HTTP request and an error box instead.
    std::filesystem::remove_all(h.folder() / "IL2" / "Missions");
    h.room.show();
    QTest::mouseClick(Load(), Qt::LeftButton);
    EXPECT_TRUE(Load()->isEnabled());
    EXPECT_TRUE(h.http.urls.empty());
    // The box opens only on a later event-loop turn.
    QApplication::processEvents();
    const std::vector<QMessageBox*> boxes = OpenBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->text().startsWith("Cannot create the mission folder"))
        << boxes[0]->text().toStdString();
}

TEST_F(FormRunTest, OpensAtThePointerButStaysOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QPoint pointer;
        QPoint expected;
    };
    const Case cases[] = {
        {"room to spare", area.topLeft() + QPoint(40, 30), area.topLeft() + QPoint(40, 30)},
        {"bottom-right corner", area.bottomRight(), QPoint(-1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QRect shown;
        // Runs inside ExecAt's own event loop: it records where the window actually appeared, then
        // closes it so ExecAt returns.
        QTimer::singleShot(0, &h.room, [&] {
            shown = h.room.frameGeometry();
            h.room.close();
        });
        h.room.ExecAt(c.pointer);
        if (c.expected != QPoint(-1, -1)) {
            EXPECT_EQ(shown.topLeft(), c.expected);
        }
        EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y();
    }
}

}  // namespace
}  // namespace hangarnet::testing
