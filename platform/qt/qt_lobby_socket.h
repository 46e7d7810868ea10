#pragma once
// platform/qt/: the adapters that need Qt's event loop. The lobby socket (this file), timers,
// HTTP downloads, sounds, browser, clock, code page text for widgets and the close signals.
// They report to the core's listener interfaces through the event boundary.
//
// The lobby connection over a non-blocking QTcpSocket on the GUI thread. Connect, read,
// disconnect and error notifications go to the SocketListener through the event boundary; error
// codes are the Windows Sockets numbers users know. Writes keep any unaccepted remainder and
// send it later. Closing an established connection reports the disconnect inside Close();
// closing while an attempt is pending gives the attempt up quietly (no notification follows).

#include <QAbstractSocket>
#include <QObject>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "core/ports/lobby_socket.h"

namespace hangarnet {

class EventBoundary;

class QtLobbySocket : public QObject, public LobbySocket {
    Q_OBJECT
  public:
    explicit QtLobbySocket(QObject* parent = nullptr);
    ~QtLobbySocket() override;
    // Where notifications go; nullptr stops them.
    void SetListener(SocketListener* listener, EventBoundary* boundary);
    // A connection attempt (host lookup included) that has not succeeded or failed by then is
    // given up and reported as 10060; 20 s unless set.
    void SetConnectTimeout(std::chrono::milliseconds timeout);

    // The Windows Sockets number reported for a Qt socket error (see qt_lobby_socket.cpp).
    static int WindowsSocketsError(QAbstractSocket::SocketError error);

    void Open(const std::string& host, int port) override;
    void Close() override;
    bool IsOpen() const override;
    void Write(std::string_view bytes) override;
    void PauseReading() override;
    void ResumeReading() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hangarnet
