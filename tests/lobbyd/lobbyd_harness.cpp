/*
 * Runs lobbyd for tests and speaks its framing. LobbydProcess starts the binary inside a temporary
 * directory, sends both output streams to a log file, and reads the port it picked from that log.
 * LobbyClient frames requests, gathers socket bytes into a buffer, and splits the buffer strictly
 * into frames, queueing plain payloads and unpacking compressed ones with zlib. next() takes from
 * the queue and reads the socket only when the queue is empty, while waitFor, settle and login are
 * all built on next(). LobbydTest starts one server per test and stops it in TearDown.
 */
#include "tests/lobbyd/lobbyd_harness.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <zlib.h>

namespace lobbyd_test {

namespace {

// Inflates a whole zlib stream in 16 KiB chunks and stops growing it at 16 MiB. It returns nothing
// unless the stream reaches its proper end.
std::optional<QByteArray> inflated(QByteArrayView bytes) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    QByteArray out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK && out.size() < (16 << 20)) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
        // Z_BUF_ERROR with no input left means the stream is cut short, and without this break the
        // loop would spin forever.
        if (rc == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace

// The layout is 0x08, two length bytes, the flag, 0, 0x09, the payload, then 0x0B. The length is
// payload+15, sent as a high byte +15 and a low byte: a 300-byte payload gives t = 315, so the
// bytes are 16 and 59.
QByteArray frame(QByteArrayView payload, char flag) {
    const int t = static_cast<int>(payload.size()) + 15;
    QByteArray out;
    out.append('\x08');
    out.append(static_cast<char>(t / 256 + 15));
    out.append(static_cast<char>(t % 256));
    out.append(flag);
    out.append('\0');
    out.append('\x09');
    out.append(payload);
    out.append('\x0B');
    return out;
}

// Compresses the whole input in one call into a buffer of compressBound size, then trims it to the
// bytes actually used.
QByteArray deflated(QByteArrayView bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()));
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

QList<QByteArray> fieldsOf(const QByteArray& message) {
    return message.split('\n');
}

bool LobbydProcess::start(const QStringList& arguments) {
    // Both streams go to one file; stderr appends so it does not truncate what stdout writes.
    process_.setStandardOutputFile(dir_.filePath("lobbyd.log"));
    process_.setStandardErrorFile(dir_.filePath("lobbyd.log"), QIODevice::Append);
    // Port 0 lets the server pick a free port; the log's listening line reports which one.
    process_.start(LOBBYD_PATH, QStringList{"--port", "0"} + arguments);
    if (!process_.waitForStarted(5000)) return false;
    static const QRegularExpression listening("listening on [^ ]*:(\\d+)");
    const QDeadlineTimer deadline(10000);
    // Polls the log every 20 ms for up to 10 s, giving up early if the process exits.
    while (!deadline.hasExpired() && running()) {
        const QRegularExpressionMatch match = listening.match(log());
        if (match.hasMatch()) {
            port_ = static_cast<quint16>(match.captured(1).toUInt());
            return true;
        }
        QThread::msleep(20);
    }
    return false;
}

void LobbydProcess::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    // Asks the process to end, and kills it only if it has not finished within 3 s.
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

QString LobbydProcess::log() const {
    QFile file(dir_.filePath("lobbyd.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

LobbyClient::LobbyClient(quint16 port, int timeoutMs) {
    socket_.connectToHost(QHostAddress::LocalHost, port);
    // A failed connect is not reported here; tests see it through connected() or missing replies.
    socket_.waitForConnected(timeoutMs);
}

void LobbyClient::sendRaw(QByteArrayView bytes) {
    socket_.write(bytes.data(), bytes.size());
    const QDeadlineTimer deadline(3000);
    // Waits up to 3 s for every byte to leave, stopping early if the connection drops.
    while (socket_.bytesToWrite() > 0 && !deadline.hasExpired() && connected()) {
        socket_.waitForBytesWritten(100);
    }
}

bool LobbyClient::pump(int timeoutMs) {
    // Returns false only when nothing is buffered and nothing arrives in time.
    if (socket_.bytesAvailable() == 0 && !socket_.waitForReadyRead(timeoutMs)) return false;
    buffer_.append(socket_.readAll());
    parse(buffer_, false);
    return true;
}

// Strict: every frame must start where the previous one ended and be well formed.
void LobbyClient::parse(QByteArray& bytes, bool inflated) {
    qsizetype pos = 0;
    // The six header bytes must be there before the length can be read.
    while (bytes.size() - pos >= 6) {
        const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[pos + i]); };
        // A bad header or end byte drops everything buffered so far and records the error for
        // framingError().
        if (at(0) != 0x08 || at(1) < 0x0F || at(5) != 0x09) {
            error_ = "bad frame header";
            bytes.clear();
            return;
        }
        // This reverses frame(): header bytes 16 and 59 give (16-15)*256 + 59 - 15 = 300.
        const qsizetype length = qsizetype(at(1) - 15) * 256 + at(2) - 15;
        // A frame that is not complete yet stays in the buffer for the next pump.
        if (bytes.size() - pos < length + 7) break;
        if (at(6 + length) != 0x0B) {
            error_ = "bad end byte";
            bytes.clear();
            return;
        }
        const QByteArray payload = bytes.mid(pos + 6, length);
        // Flag 1 marks a compressed frame. Its inflated bytes are parsed as frames of their own
        // with inflated set, so a compressed frame nested inside another is an error, and bytes
        // left over inside mean a frame was cut off.
        if (at(3) == 1) {
            ++compressedFrames_;
            std::optional<QByteArray> inner = lobbyd_test::inflated(payload);
            if (!inner || inflated) {
                error_ = inflated ? "compressed frame inside a compressed frame" : "bad zlib";
            } else {
                parse(*inner, true);
                if (!inner->isEmpty()) error_ = "compressed data ends inside a frame";
            }
        } else {
            ++plainFrames_;
            queue_.push_back(payload);
        }
        pos += length + 7;
    }
    // Only whole frames are removed; a partial frame at the end stays.
    bytes.remove(0, pos);
}

std::optional<QByteArray> LobbyClient::next(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (queue_.empty()) {
        // It gives up only when the deadline has passed or nothing more arrives and no message is
        // queued.
        if (deadline.hasExpired() || !pump(static_cast<int>(deadline.remainingTime()))) {
            if (queue_.empty()) return std::nullopt;
        }
    }
    QByteArray message = queue_.front();
    queue_.pop_front();
    return message;
}

std::optional<QByteArray> LobbyClient::waitFor(QByteArrayView prefix, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        std::optional<QByteArray> message = next(static_cast<int>(deadline.remainingTime()));
        if (!message) return std::nullopt;
        // Messages that do not match the prefix are thrown away.
        if (message->startsWith(prefix)) return message;
    }
    return std::nullopt;
}

QList<QByteArray> LobbyClient::settle() {
    // The marker names no real user; its reply comes after the replies to every earlier request,
    // and it is left out of the returned list.
    send("GetStatUser\nsettle-marker\n0");
    QList<QByteArray> before;
    while (std::optional<QByteArray> message = next()) {
        if (message->startsWith("GetStatUser\nsettle-marker\n")) return before;
        before.append(*message);
    }
    ADD_FAILURE() << "no answer to the settle request";
    return before;
}

QList<QByteArray> LobbyClient::login(const QByteArray& nick, const QByteArray& password,
                                     const QByteArray& version) {
    send("Login\n" + nick + "\n" + password + "\n" + version);
    QList<QByteArray> burst;
    while (std::optional<QByteArray> message = next()) {
        burst.append(*message);
        // The burst ends at the EnterSlot whose nick field matches; if the login is refused,
        // reading stops only when next() times out.
        if (message->startsWith("EnterSlot\n") && fieldsOf(*message).value(2) == nick) break;
    }
    return burst;
}

bool LobbyClient::waitClosed(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (connected() && !deadline.hasExpired()) {
        // Reads and throws away data so that a close by the server is noticed.
        if (socket_.waitForReadyRead(50)) socket_.readAll();
    }
    return !connected();
}

void LobbydTest::startServer(const QStringList& arguments) {
    // A failed ASSERT here only leaves this helper; callers that go on must check HasFatalFailure.
    ASSERT_TRUE(server_.start(arguments)) << server_.log().toStdString();
}

void LobbydTest::TearDown() {
    server_.stop();
    // The server is stopped first, and its log is printed only for failed tests.
    if (HasFailure()) std::cerr << "lobbyd log:\n" << server_.log().toStdString();
}

}  // namespace lobbyd_test
