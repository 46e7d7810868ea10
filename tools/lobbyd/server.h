// The TCP side: accepts connections, cuts their frames, hands messages to the lobby, and
// writes what the lobby delivers, batched per event-loop turn (compressed with --compress).
// Clients that misbehave (garbage, floods, no login, not reading) are dropped.
#pragma once

#include "tools/lobbyd/lobby.h"
#include "tools/lobbyd/log.h"
#include "tools/lobbyd/wire.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <functional>
#include <map>
#include <memory>

class QTcpSocket;

namespace lobbyd {

struct ServerOptions {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 60000;
    bool compress = false;
    int maxClients = 256;
    int loginTimeoutMs = 30000;
    qint64 maxUnsentBytes = 8 << 20;  // a client this far behind does not read: dropped
    qint64 maxSkippedBytes = 4096;    // garbage between frames before a client is dropped
    int maxBadFrames = 16;
    double messagesPerSecond = 20;  // sustained rate per client
    double messageBurst = 100;      // and the burst above it
};

class Server : public QObject, public LobbyPort {
  public:
    Server(const ServerOptions& options, std::optional<Accounts> accounts, const Log& log);
    ~Server() override;

    bool listen(QString* error);
    QHostAddress address() const { return tcp_.serverAddress(); }
    quint16 port() const { return tcp_.serverPort(); }
    Lobby& lobby() { return lobby_; }

    // Messages for these sessions go to the handler instead of a socket (the bots).
    void routeSessions(std::function<bool(int)> owns,
                       std::function<void(int, const QByteArray&)> handler);

    void deliver(int session, const QByteArray& message) override;
    void close(int session, const QString& reason) override;
    void note(const QString& line) override;

  private:
    struct Connection;

    Connection* find(int session);
    QString who(int session) const;
    void accept();
    void readFrom(int session);
    void handleFrame(Connection& c, const FrameReader::Frame& frame);
    bool withinRate(Connection& c);
    void drop(int session, const QString& reason);
    void shutDown(int session);
    void forget(int session);
    void scheduleFlush();
    void flushAll();
    void flush(Connection& c);
    QByteArray compressedBatch(const QList<QByteArray>& messages) const;

    ServerOptions options_;
    const Log& log_;
    QTcpServer tcp_;
    Lobby lobby_;
    std::map<int, std::unique_ptr<Connection>> connections_;
    std::function<bool(int)> routedOwns_;
    std::function<void(int, const QByteArray&)> routedHandler_;
    bool flushScheduled_ = false;
};

}  // namespace lobbyd
