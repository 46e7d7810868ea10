/*
 * Owns the listening socket and one Connection per accepted client, keyed by the session number
 * the lobby hands out. Incoming bytes pass through the connection's FrameReader and a per-client
 * token bucket into Lobby::receive. Whatever the lobby delivers waits in the outbox and is written
 * on a later event-loop turn, in one flush for all clients. Closing is staged: drop marks a
 * connection, shutDown flushes and disconnects on the next turn, and forget, run after the socket
 * reports disconnect or error, removes the record and tells the lobby. Sessions claimed through
 * routeSessions never touch a socket.
 */
#include "tools/lobbyd/server.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace lobbyd {

namespace {

constexpr qint64 kReadChunk = 64 * 1024;
constexpr int kCompressAtBytes = 256;     // a lone message shorter than this goes plain
constexpr qsizetype kBatchBytes = 60000;  // raw frames per compressed frame; deflate output
                                          // of this stays below the payload limit
constexpr int kCloseGraceMs = 3000;

// For an IPv4-mapped IPv6 peer toIPv4Address succeeds, so the address is logged and passed on in
// plain dotted form.
QByteArray peerAddressOf(const QTcpSocket& socket) {
    bool isV4 = false;
    const quint32 v4 = socket.peerAddress().toIPv4Address(&isV4);
    return (isV4 ? QHostAddress(v4) : socket.peerAddress()).toString().toLatin1();
}

}  // namespace

// Per-client state. The reader holds partial input between reads, outbox holds the messages
// delivered since the last flush, and tokens with sinceRefill form the rate limiter's bucket.
struct Server::Connection {
    int session = 0;
    QTcpSocket* socket = nullptr;
    FrameReader reader;
    QList<QByteArray> outbox;
    bool closing = false;
    double tokens = 0;
    QElapsedTimer sinceRefill;
};

Server::Server(const ServerOptions& options, std::optional<Accounts> accounts, const Log& log)
    : options_(options), log_(log), lobby_(*this, std::move(accounts)) {
    tcp_.setMaxPendingConnections(64);
    QObject::connect(&tcp_, &QTcpServer::newConnection, this, [this] { accept(); });
}

// Signals are cut first so that the abort cannot queue a forget for a server being destroyed. The
// sockets are deleted here because the records holding them go with the map.
Server::~Server() {
    for (auto& [session, c] : connections_) {
        c->socket->disconnect(this);
        c->socket->abort();
        delete c->socket;
    }
}

bool Server::listen(QString* error) {
    if (tcp_.listen(options_.address, options_.port)) return true;
    *error = tcp_.errorString();
    return false;
}

void Server::routeSessions(std::function<bool(int)> owns,
                           std::function<void(int, const QByteArray&)> handler) {
    routedOwns_ = std::move(owns);
    routedHandler_ = std::move(handler);
}

Server::Connection* Server::find(int session) {
    auto it = connections_.find(session);
    return it == connections_.end() ? nullptr : it->second.get();
}

QString Server::who(int session) const {
    // Before login there is no member, so only the session number shows.
    const Member* m = lobby_.member(session);
    return m ? QStringLiteral("#%1 %2").arg(session).arg(QString::fromLatin1(m->nick))
             : QStringLiteral("#%1").arg(session);
}

void Server::accept() {
    while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
        // A refused socket never gets a session, so the lobby never sees it.
        if (static_cast<int>(connections_.size()) >= options_.maxClients) {
            log_.line("refused a connection: " + QString::number(options_.maxClients) +
                      " clients already");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const QByteArray address = peerAddressOf(*socket);
        const int session = lobby_.open(address);
        auto c = std::make_unique<Connection>();
        c->session = session;
        c->socket = socket;
        // A new client starts with a full bucket, so it may send messageBurst messages at once.
        c->tokens = options_.messageBurst;
        c->sinceRefill.start();
        // Caps Qt's internal buffer; readFrom drains it in chunks of the same size.
        socket->setReadBufferSize(kReadChunk);
        connections_[session] = std::move(c);
        QObject::connect(socket, &QTcpSocket::readyRead, this,
                         [this, session] { readFrom(session); });
        // Both may come synchronously from inside a socket call: handled on a later turn.
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, session] {
            QTimer::singleShot(0, this, [this, session] { forget(session); });
        });
        QObject::connect(socket, &QTcpSocket::errorOccurred, this, [this, session] {
            QTimer::singleShot(0, this, [this, session] { forget(session); });
        });
        // The check runs once, after loginTimeoutMs. A session already gone, or one that has
        // become a lobby member by then, is left alone.
        QTimer::singleShot(options_.loginTimeoutMs, this, [this, session] {
            if (find(session) && !lobby_.member(session)) drop(session, "no login in time");
        });
        log_.line(QStringLiteral("#%1 connected from %2").arg(session).arg(QString(address)));
    }
}

void Server::readFrom(int session) {
    Connection* c = find(session);
    // c is looked up only once. It stays valid through the loop because drop only marks it and
    // removal happens in forget on a later turn. The closing flag stops further frames as soon as
    // the lobby or a check drops the client.
    while (c && !c->closing && c->socket->bytesAvailable() > 0) {
        c->reader.append(c->socket->read(kReadChunk));
        while (!c->closing) {
            std::optional<FrameReader::Frame> frame = c->reader.next();
            if (!frame) break;
            handleFrame(*c, *frame);
        }
        // The counters are totals for the connection, not per read, so garbage spread over many
        // reads still adds up to a drop.
        if (c->reader.skippedBytes() > options_.maxSkippedBytes ||
            c->reader.badFrames() > options_.maxBadFrames) {
            drop(session, "garbage on the line");
        }
    }
}

void Server::handleFrame(Connection& c, const FrameReader::Frame& frame) {
    // The token is taken before anything else, so ignored compressed frames and empty frames count
    // against the rate too.
    if (!withinRate(c)) {
        drop(c.session, "flooding");
        return;
    }
    if (frame.compressed) {
        log_.line(who(c.session) + ": compressed frame ignored (clients send plain frames)");
        return;
    }
    if (frame.payload.isEmpty()) return;
    if (log_.verbose()) log_.line("<- " + who(c.session) + ": " + Log::show(frame.payload));
    lobby_.receive(c.session, frame.payload);
}

bool Server::withinRate(Connection& c) {
    // Token bucket: tokens grow by elapsed seconds times messagesPerSecond, up to messageBurst.
    // Example with 20 per second: a client at 3 tokens that waits 0.25 s has 8 and spends one per
    // frame. Below 1 token it is dropped.
    const double seconds = c.sinceRefill.restart() / 1000.0;
    c.tokens = std::min(options_.messageBurst, c.tokens + seconds * options_.messagesPerSecond);
    if (c.tokens < 1) return false;
    c.tokens -= 1;
    return true;
}

void Server::deliver(int session, const QByteArray& message) {
    // Routed sessions are checked first, so they bypass the connection table entirely.
    if (routedOwns_ && routedOwns_(session)) {
        routedHandler_(session, message);
        return;
    }
    Connection* c = find(session);
    // Messages for a closing connection are discarded; what was queued before drop still goes out
    // in shutDown.
    if (!c || c->closing) return;
    if (log_.verbose()) log_.line("-> " + who(session) + ": " + Log::show(message));
    c->outbox.append(message);
    scheduleFlush();
}

void Server::close(int session, const QString& reason) {
    drop(session, reason);
}

void Server::note(const QString& line) {
    log_.line(line);
}

// Marks the connection; what is queued for it still goes out, then it is closed.
void Server::drop(int session, const QString& reason) {
    Connection* c = find(session);
    if (!c || c->closing) return;
    c->closing = true;
    log_.line(who(session) + " dropped: " + reason);
    // Deferred so that a drop called from inside readFrom or a lobby handler does not flush or
    // close the socket in the middle of that call.
    QTimer::singleShot(0, this, [this, session] { shutDown(session); });
}

void Server::shutDown(int session) {
    Connection* c = find(session);
    if (!c) return;
    flush(*c);
    QTcpSocket* socket = c->socket;
    if (socket->bytesToWrite() > options_.maxUnsentBytes) {
        socket->abort();  // it does not read: waiting for the output to drain is pointless
        return;
    }
    // The timer is parented to the socket, so it dies with the socket if forget deletes it first.
    // Otherwise it cuts a peer that has not finished the close within the grace time.
    QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
    socket->disconnectFromHost();
}

void Server::forget(int session) {
    auto it = connections_.find(session);
    if (it == connections_.end()) return;
    // The record leaves the map before the socket is touched and before the lobby is told, so
    // nothing called from here can find it again.
    std::unique_ptr<Connection> c = std::move(it->second);
    connections_.erase(it);
    c->socket->disconnect(this);
    c->socket->abort();
    c->socket->deleteLater();
    // who() still finds the nick here because the lobby forgets the member only on the next line.
    log_.line(who(session) + " disconnected");
    lobby_.close(session);
}

void Server::scheduleFlush() {
    // At most one flush is pending at a time, and all deliveries in the same turn share it.
    if (flushScheduled_) return;
    flushScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before flushAll so that a delivery made during the flush schedules
        // another round.
        flushScheduled_ = false;
        flushAll();
    });
}

void Server::flushAll() {
    std::vector<int> laggards;
    for (auto& [session, c] : connections_) {
        if (c->closing || c->outbox.isEmpty()) continue;
        flush(*c);
        // bytesToWrite counts what Qt has not yet handed to the operating system. Past
        // maxUnsentBytes the client is taken as not reading.
        if (c->socket->bytesToWrite() > options_.maxUnsentBytes) laggards.push_back(session);
    }
    // Dropped after the loop, so connections_ is not touched while it is being iterated.
    for (int session : laggards)
        drop(session, "not reading what it is sent");
}

void Server::flush(Connection& c) {
    if (c.outbox.isEmpty()) return;
    qsizetype total = 0;
    for (const QByteArray& m : c.outbox)
        total += m.size();
    QByteArray bytes;
    // Compression is used for a batch of two or more messages, or for a single message of at least
    // 256 bytes. For example, one 100-byte message goes plain, while two 10-byte messages go
    // through compressedBatch.
    if (options_.compress && (c.outbox.size() > 1 || total >= kCompressAtBytes)) {
        bytes = compressedBatch(c.outbox);
        if (log_.verbose()) {
            log_.line(QStringLiteral("-> %1: %2 messages in zlib frames, %3 bytes on the wire")
                          .arg(who(c.session))
                          .arg(c.outbox.size())
                          .arg(bytes.size()));
        }
    } else {
        for (const QByteArray& m : c.outbox) {
            const QByteArray frame = encodeFrame(m);
            // An over-long message yields an empty frame, which is logged and adds nothing to the
            // output.
            if (frame.isEmpty()) log_.line(who(c.session) + ": message too long, not sent");
            bytes += frame;
        }
    }
    c.outbox.clear();
    c.socket->write(bytes);
}

// Frames laid end to end, cut into batches, each batch deflated into one frame with the
// compression flag; a batch that does not shrink enough goes as its plain frames.
QByteArray Server::compressedBatch(const QList<QByteArray>& messages) const {
    QByteArray out;
    QByteArray batch;
    const auto emitBatch = [&] {
        if (batch.isEmpty()) return;
        const QByteArray packed = zlibCompress(batch);
        const QByteArray frame = packed.isEmpty() ? QByteArray() : encodeFrame(packed, true);
        // If zlib fails, or the packed bytes are too long for one frame, the batch is sent as the
        // plain frames it holds.
        out += frame.isEmpty() ? batch : frame;
        batch.clear();
    };
    for (const QByteArray& m : messages) {
        const QByteArray frame = encodeFrame(m);
        if (frame.isEmpty()) {
            log_.line("message too long, not sent");
            continue;
        }
        // A batch is cut before it would pass kBatchBytes. A single frame larger than that still
        // forms a batch on its own, because the check needs a non-empty batch.
        if (!batch.isEmpty() && batch.size() + frame.size() > kBatchBytes) emitBatch();
        batch += frame;
    }
    emitBatch();
    return out;
}

}  // namespace lobbyd
