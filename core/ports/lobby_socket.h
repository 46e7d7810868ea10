#pragma once
// The lobby connection as the core sees it: the socket it writes to, and the listener the socket
// adapter reports to. The Linux adapter runs it over a non-blocking TCP socket on the GUI thread.

#include <string>
#include <string_view>

namespace hangarnet {

class LobbySocket {
  public:
    virtual ~LobbySocket() = default;
    virtual void Open(const std::string& host, int port) = 0;
    // Closing an open connection reports the disconnect at once, inside this call.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Queues the bytes in one write; a connection that is not open drops them silently.
    virtual void Write(std::string_view bytes) = 0;
    // While paused, received bytes stay with the socket (and, once its small buffer is full, with
    // the sender): no OnBytesReceived. Resuming delivers what waits from the event loop. Every
    // connection starts resumed.
    virtual void PauseReading() = 0;
    virtual void ResumeReading() = 0;
};

// What the socket reports, always from the event loop and never from inside the core's own calls
// of Open() and Write().
class SocketListener {
  public:
    virtual ~SocketListener() = default;
    virtual void OnConnected() = 0;
    virtual void OnBytesReceived(std::string_view bytes) = 0;
    virtual void OnDisconnected() = 0;
    // A Windows Sockets error number: 10061 refused, 10060 timed out, 10065 unreachable,
    // 11001 host not found, 10054 reset.
    virtual void OnSocketError(int code) = 0;
};

}  // namespace hangarnet
