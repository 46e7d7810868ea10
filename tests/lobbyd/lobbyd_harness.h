// Starts the real lobbyd and talks raw lobby frames to it over loopback. The framing here is
// written from the wire table on its own, strictly: any malformed frame from the server is
// recorded as an error.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace lobbyd_test {

QByteArray frame(QByteArrayView payload, char flag = 0);
QByteArray deflated(QByteArrayView bytes);
// A message's fields: the command word first; a value ended by a line feed leaves an empty
// last element.
QList<QByteArray> fieldsOf(const QByteArray& message);

class LobbydProcess {
  public:
    LobbydProcess() = default;
    ~LobbydProcess() { stop(); }
    // Starts lobbyd on a free loopback port and waits for its listening line.
    bool start(const QStringList& arguments);
    void stop();
    bool running() const { return process_.state() == QProcess::Running; }
    quint16 port() const { return port_; }
    QString log() const;
    QString tempPath(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
};

class LobbyClient {
  public:
    explicit LobbyClient(quint16 port, int timeoutMs = 3000);
    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    void send(QByteArrayView message) { sendRaw(frame(message)); }
    void sendRaw(QByteArrayView bytes);

    // The next message, or nothing when none arrives in time.
    std::optional<QByteArray> next(int timeoutMs = 3000);
    // Skips to the first message that starts with the prefix.
    std::optional<QByteArray> waitFor(QByteArrayView prefix, int timeoutMs = 3000);
    // Every message up to the answer of a request sent now: the server answers in order, so
    // whatever this client's earlier requests caused has arrived by then. For what another
    // client's request caused, settle that client first.
    QList<QByteArray> settle();
    // Logs in and returns the burst, up to and including the client's own EnterSlot.
    QList<QByteArray> login(const QByteArray& nick, const QByteArray& password = "",
                            const QByteArray& version = "0.051");
    // True when the server closes the connection in time.
    bool waitClosed(int timeoutMs = 3000);

    int compressedFrames() const { return compressedFrames_; }
    int plainFrames() const { return plainFrames_; }
    const QString& framingError() const { return error_; }

  private:
    bool pump(int timeoutMs);
    void parse(QByteArray& bytes, bool inflated);

    QTcpSocket socket_;
    QByteArray buffer_;
    std::deque<QByteArray> queue_;
    int compressedFrames_ = 0;
    int plainFrames_ = 0;
    QString error_;
};

// Starts a server per test and prints its log when the test fails.
class LobbydTest : public ::testing::Test {
  protected:
    void startServer(const QStringList& arguments = {});
    void TearDown() override;
    LobbydProcess server_;
};

}  // namespace lobbyd_test
