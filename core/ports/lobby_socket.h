#pragma once
// The lobby connection as the core sees it. The Linux adapter runs it over a non-blocking TCP
// socket on the GUI thread; tests record what is written.

#include <string>
#include <string_view>

namespace hangarnet {

class LobbySocket {
  public:
    virtual ~LobbySocket() = default;
    virtual void Open(const std::string& host, int port) = 0;
    // Closing an open connection runs the disconnect handling at once, inside this call.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Queues the bytes in one write; a connection that is not open drops them silently.
    virtual void Write(std::string_view bytes) = 0;
};

}  // namespace hangarnet
