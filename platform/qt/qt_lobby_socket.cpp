// The lobby connection over QTcpSocket. Every connection attempt gets a socket of its own, so
// nothing a closed connection still has to say can reach the lobby: Close() cuts the old
// socket's signals before it lets it go, and a socket that still holds unsent bytes is left to
// send them and close by itself.
//
// Notifications follow the Windows client's: connect once the connection stands, read with
// every byte available, disconnect once when an established connection ends (the server
// closed it, or Close() ran it inside the call), error when an attempt fails or an established
// connection breaks. A notification Qt would raise while the lobby is inside Open() or Write()
// is delivered from the event loop instead, so the lobby is never entered from its own calls.
//
// Close() while an attempt is still pending gives the attempt up quietly: the lobby has
// already switched its buttons, and no connect, error, sound or chat line follows.
//
// The socket holds at most kReadBufferSize received bytes and hands them over in reads of at
// most that size. While the lobby has paused reading, Qt stops taking bytes from the system once
// that buffer is full, so the sender is held back by TCP itself and nothing piles up here. The
// last bytes before the server closes are handed over even while paused: they come before the
// news that it closed.

#include <QTcpSocket>
#include <QTimer>

#include "platform/qt/qt_lobby_socket.h"

#include "core/event_boundary.h"

namespace hangarnet {
namespace {

// Windows Sockets error numbers.
constexpr int kWsaEAccess = 10013;           // WSAEACCES
constexpr int kWsaEInvalid = 10022;          // WSAEINVAL
constexpr int kWsaEWouldBlock = 10035;       // WSAEWOULDBLOCK
constexpr int kWsaEMessageSize = 10040;      // WSAEMSGSIZE
constexpr int kWsaEOperation = 10045;        // WSAEOPNOTSUPP
constexpr int kWsaEAddressInUse = 10048;     // WSAEADDRINUSE
constexpr int kWsaEAddressNotAvail = 10049;  // WSAEADDRNOTAVAIL
constexpr int kWsaEConnAborted = 10053;      // WSAECONNABORTED
constexpr int kWsaEConnReset = 10054;        // WSAECONNRESET
constexpr int kWsaENoBuffers = 10055;        // WSAENOBUFS
constexpr int kWsaETimedOut = 10060;         // WSAETIMEDOUT
constexpr int kWsaEConnRefused = 10061;      // WSAECONNREFUSED
constexpr int kWsaEHostUnreach = 10065;      // WSAEHOSTUNREACH
constexpr int kWsaHostNotFound = 11001;      // WSAHOST_NOT_FOUND

constexpr std::chrono::milliseconds kDefaultConnectTimeout{20000};
constexpr qint64 kReadBufferSize = 64 * 1024;
// How long a closed connection may go on sending what was written before Close().
constexpr std::chrono::milliseconds kLingerTime{10000};

}  // namespace

// Qt does not tell a reset apart from an orderly close on Linux (both are
// RemoteHostClosedError); on an established connection that is a disconnect, during an
// attempt it is reported as a reset. NetworkError is what Qt gives for an unreachable network
// or host. Errors without a Windows Sockets counterpart become WSAECONNABORTED.
int QtLobbySocket::WindowsSocketsError(QAbstractSocket::SocketError error) {
    using E = QAbstractSocket::SocketError;
    switch (error) {
        case E::ConnectionRefusedError:
        case E::ProxyConnectionRefusedError:
            return kWsaEConnRefused;
        case E::RemoteHostClosedError:
        case E::ProxyConnectionClosedError:
            return kWsaEConnReset;
        case E::HostNotFoundError:
        case E::ProxyNotFoundError:
            return kWsaHostNotFound;
        case E::SocketTimeoutError:
        case E::ProxyConnectionTimeoutError:
            return kWsaETimedOut;
        case E::NetworkError:
            return kWsaEHostUnreach;
        case E::SocketAccessError:
            return kWsaEAccess;
        case E::SocketResourceError:
            return kWsaENoBuffers;
        case E::DatagramTooLargeError:
            return kWsaEMessageSize;
        case E::AddressInUseError:
            return kWsaEAddressInUse;
        case E::SocketAddressNotAvailableError:
            return kWsaEAddressNotAvail;
        case E::UnsupportedSocketOperationError:
            return kWsaEOperation;
        case E::UnfinishedSocketOperationError:
        case E::TemporaryError:
            return kWsaEWouldBlock;
        case E::OperationError:
            return kWsaEInvalid;
        default:
            return kWsaEConnAborted;
    }
}

struct QtLobbySocket::Impl {
    explicit Impl(QtLobbySocket* o) : owner(o) {
        connect_timer.setSingleShot(true);
        QObject::connect(&connect_timer, &QTimer::timeout, owner, [this] { OnConnectTimeout(); });
    }

    ~Impl() {
        connect_timer.stop();
        if (socket) {
            socket->disconnect();
            delete socket;
        }
    }

    // Runs a notification of connection `gen` now, or from the event loop when the listener
    // is inside one of our calls; drops it when that connection is no longer the current one.
    void Notify(quint64 gen, const std::function<void()>& notification) {
        if (gen != generation) return;
        if (listener_calls > 0) {
            QTimer::singleShot(0, owner, [this, gen, notification] { Notify(gen, notification); });
            return;
        }
        notification();
    }

    void Attach(QTcpSocket* s) {
        socket = s;
        active = false;
        reading_paused = false;
        pending_error = 0;
        s->setReadBufferSize(kReadBufferSize);
        const quint64 gen = ++generation;
        QObject::connect(s, &QAbstractSocket::connected, owner,
                         [this, gen] { Notify(gen, [this] { OnConnected(); }); });
        QObject::connect(s, &QIODevice::readyRead, owner,
                         [this, gen] { Notify(gen, [this] { OnReadyRead(); }); });
        QObject::connect(s, &QAbstractSocket::disconnected, owner,
                         [this, gen] { Notify(gen, [this] { OnDisconnected(); }); });
        QObject::connect(s, &QAbstractSocket::errorOccurred, owner,
                         [this, gen](QAbstractSocket::SocketError e) {
                             Notify(gen, [this, e] { OnError(e); });
                         });
    }

    // Cuts the current socket off from the lobby and lets it go: an established one may still
    // send what was written to it, an attempt is dropped at once.
    void Release() {
        ++generation;
        connect_timer.stop();
        QTcpSocket* s = socket;
        const bool was_active = active;
        socket = nullptr;
        active = false;
        if (!s) return;
        s->disconnect(owner);
        if (!was_active) {
            s->abort();
            s->deleteLater();
            return;
        }
        s->disconnectFromHost();
        if (s->state() == QAbstractSocket::UnconnectedState) {
            s->deleteLater();
            return;
        }
        QObject::connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
        QTimer::singleShot(kLingerTime, s, [s] {
            s->abort();
            s->deleteLater();
        });
    }

    template <typename Call>
    void Tell(Call&& call) {
        if (listener) boundary->Run([&] { call(*listener); });
    }

    void OnConnected() {
        connect_timer.stop();
        active = true;
        Tell([](SocketListener& l) { l.OnConnected(); });
    }

    void OnReadyRead() {
        if (!reading_paused) DeliverReceived();
    }

    void DeliverReceived() {
        if (!active || !socket) return;
        const QByteArray bytes = socket->read(kReadBufferSize);
        if (bytes.isEmpty()) return;
        Tell([&](SocketListener& l) {
            l.OnBytesReceived(std::string_view(bytes.constData(), bytes.size()));
        });
    }

    // What arrived while reading was paused; from the event loop, since the lobby resumes
    // reading from inside its own handlers.
    void DeliverWaiting() {
        const quint64 gen = generation;
        QTimer::singleShot(0, owner, [this, gen] {
            if (gen == generation && !reading_paused && socket && socket->bytesAvailable() > 0)
                Notify(gen, [this] { DeliverReceived(); });
        });
    }

    void OnDisconnected() {
        if (!active) {
            // An attempt that ended without an error of its own still has to give the lobby
            // its buttons back.
            Release();
            Tell([](SocketListener& l) { l.OnSocketError(kWsaEConnReset); });
            return;
        }
        // The last bytes the server sent come before the news that it closed.
        while (active && socket && socket->bytesAvailable() > 0)
            DeliverReceived();
        if (!active) return;  // the read handler closed the connection itself
        Release();
        Tell([](SocketListener& l) { l.OnDisconnected(); });
    }

    void OnError(QAbstractSocket::SocketError error) {
        if (active && error == QAbstractSocket::RemoteHostClosedError) {
            OnDisconnected();
            return;
        }
        const int code = WindowsSocketsError(error);
        if (!active) Release();
        // On an established connection the lobby closes it, which runs the disconnect handling;
        // if it does not, the disconnect follows when Qt drops the connection.
        Tell([code](SocketListener& l) { l.OnSocketError(code); });
    }

    void OnConnectTimeout() {
        if (!socket || active) return;
        const int code = pending_error != 0 ? pending_error : kWsaETimedOut;
        Release();
        Tell([code](SocketListener& l) { l.OnSocketError(code); });
    }

    QtLobbySocket* owner;
    SocketListener* listener = nullptr;
    EventBoundary* boundary = nullptr;
    QTcpSocket* socket = nullptr;  // the current connection or attempt
    bool active = false;           // connected and not yet told disconnected
    bool reading_paused = false;   // the lobby asked for no bytes for now
    quint64 generation = 0;        // of the current connection; notifications of others drop
    int listener_calls = 0;        // depth of the listener's calls into Open() and Write()
    int pending_error = 0;         // reported by the connect timer instead of a time-out
    QTimer connect_timer;
    std::chrono::milliseconds connect_timeout = kDefaultConnectTimeout;
};

QtLobbySocket::QtLobbySocket(QObject* parent)
    : QObject(parent), impl_(std::make_unique<Impl>(this)) {}

QtLobbySocket::~QtLobbySocket() = default;

void QtLobbySocket::SetListener(SocketListener* listener, EventBoundary* boundary) {
    impl_->listener = boundary ? listener : nullptr;
    impl_->boundary = boundary;
}

void QtLobbySocket::SetConnectTimeout(std::chrono::milliseconds timeout) {
    impl_->connect_timeout = timeout;
}

void QtLobbySocket::Open(const std::string& host, int port) {
    if (impl_->active) return;
    impl_->Release();  // a pending attempt gives way to the new one
    ++impl_->listener_calls;
    auto* s = new QTcpSocket(this);
    impl_->Attach(s);
    impl_->connect_timer.start(impl_->connect_timeout);
    if (port < 1 || port > 65535) {
        // What Windows answers for a port it cannot connect to; reported from the event loop.
        impl_->pending_error = kWsaEAddressNotAvail;
        impl_->connect_timer.start(0);
    } else {
        s->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    }
    --impl_->listener_calls;
}

void QtLobbySocket::Close() {
    const bool was_active = impl_->active;
    impl_->Release();
    // Inside the call, as the listener expects: it is the one that asked.
    if (was_active && impl_->listener) impl_->listener->OnDisconnected();
}

bool QtLobbySocket::IsOpen() const {
    return impl_->active;
}

void QtLobbySocket::Write(std::string_view bytes) {
    if (!impl_->active || !impl_->socket || bytes.empty()) return;
    ++impl_->listener_calls;
    // The socket keeps whatever the system does not take now and sends it as the peer reads;
    // the call never waits.
    impl_->socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    --impl_->listener_calls;
}

void QtLobbySocket::PauseReading() {
    impl_->reading_paused = true;
}

void QtLobbySocket::ResumeReading() {
    if (!impl_->reading_paused) return;
    impl_->reading_paused = false;
    impl_->DeliverWaiting();
}

}  // namespace hangarnet
