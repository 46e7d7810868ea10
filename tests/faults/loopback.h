#pragma once
// A loopback lobby server driven by hand (it accepts, reads and writes only when told, so it can
// stop reading, cut a frame in half or reset), and a watch on the GUI thread's event loop.
// Waiting always keeps the event loop running, so the client goes on working meanwhile.

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace hangarnet::testing {

inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 10000) {
    return QTest::qWaitFor(condition, milliseconds);
}

class Peer {
  public:
    Peer() = default;
    explicit Peer(int fd) : fd_(fd) {}
    Peer(Peer&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Peer& operator=(Peer&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Peer() { Close(); }

    bool valid() const { return fd_ >= 0; }

    void Send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                QTest::qWait(2);
                continue;
            }
            if (n <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Takes what has arrived; false once the peer has closed.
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

    std::string ReadAtLeast(std::size_t size, int milliseconds = 20000) {
        std::string bytes;
        WaitUntil([&] { return !ReadAvailable(bytes) || bytes.size() >= size; }, milliseconds);
        return bytes;
    }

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

class LoopbackServer {
  public:
    // receive_buffer: a small one makes the kernel take little of what the client sends.
    explicit LoopbackServer(int receive_buffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (receive_buffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 8);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }

    Peer Accept() {
        int fd = -1;
        WaitUntil([&] {
            fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            return fd >= 0;
        });
        return Peer(fd);
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// Ticks every few milliseconds and keeps the longest pause between two ticks: a handler that
// blocks the GUI thread shows up as a long pause.
class LoopWatch {
  public:
    LoopWatch() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, since_.restart());
            ++ticks_;
        });
        Restart();
        timer_.start();
    }
    void Restart() {
        since_.start();
        longest_ = 0;
        ticks_ = 0;
    }
    qint64 LongestPauseMs() const { return longest_; }
    int ticks() const { return ticks_; }

  private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
    int ticks_ = 0;
};

// Resident memory of this process in KiB.
inline long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace hangarnet::testing
