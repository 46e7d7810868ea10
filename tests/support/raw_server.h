#pragma once
// A plain POSIX TCP server on loopback that the test drives by hand: it accepts, reads and
// writes only when told, so it can stop reading, cut a frame in half or reset the connection.
// Waiting keeps the Qt event loop running, so the client side goes on working meanwhile.

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/event_loop.h"

namespace hangarnet::testing {

class RawConnection {
  public:
    RawConnection() = default;
    explicit RawConnection(int fd) : fd_(fd) {}
    RawConnection(RawConnection&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    RawConnection& operator=(RawConnection&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~RawConnection() { Close(); }

    bool valid() const { return fd_ >= 0; }

    void Send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                QTest::qWait(5);  // the client reads from the event loop
                continue;
            }
            if (n <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Sends what the system takes now, without waiting; returns how many bytes that was.
    std::size_t Offer(std::string_view bytes) const {
        std::size_t taken = 0;
        while (taken < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + taken, bytes.size() - taken,
                                     MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n <= 0) break;
            taken += static_cast<std::size_t>(n);
        }
        return taken;
    }

    // Takes what has arrived so far; false once the peer has closed.
    bool ReadAvailable(std::string& into) {
        char buffer[65536];
        while (true) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                into.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0) closed_ = true;
            return !closed_;
        }
    }

    // Reads, with the event loop running, until `size` bytes are in or the peer closes.
    std::string ReadAtLeast(std::size_t size, int milliseconds = 20000) {
        std::string bytes;
        WaitUntil([&] { return !ReadAvailable(bytes) || bytes.size() >= size; }, milliseconds);
        return bytes;
    }

    // Reads until the peer closes; returns everything read.
    std::string ReadToEnd() {
        std::string bytes;
        WaitUntil([&] { return !ReadAvailable(bytes); });
        return bytes;
    }
    bool closed() const { return closed_; }

    // Drops the connection with a reset instead of an orderly close.
    void Reset() {
        const linger abortive{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        Close();
    }

    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    bool closed_ = false;
};

class RawServer {
  public:
    // receive_buffer: a small one makes the kernel take little of what the client sends.
    explicit RawServer(int backlog = 8, int receive_buffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (receive_buffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, backlog);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RawServer() { Close(); }

    int port() const { return port_; }

    // Waits, with the event loop running, for the next connection.
    RawConnection Accept() {
        int fd = -1;
        WaitUntil([&] {
            fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            return fd >= 0;
        });
        return RawConnection(fd);
    }

    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// Connects without waiting: fills a server's accept queue.
inline RawConnection StartConnecting(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return RawConnection(fd);
}

}  // namespace hangarnet::testing
