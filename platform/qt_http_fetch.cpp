// Mission downloads with QNetworkAccessManager. The body goes into a QSaveFile: a temporary
// file beside the target that replaces it only when the whole body has arrived, so a failed
// download leaves the final name as it was.
//
// What the room model hears, per request:
//  - packets while a success status (2xx) streams in: received and total bytes (total 0 while
//    the length is unknown; Qt reports the final count as the total when the body ends);
//  - then one of: success (complete body, file in place); failure (an HTTP error status, a
//    connection dropped before the body was complete, a file that could not be written, a
//    stall of the time-out after the server answered); connection failed (refused, host not
//    found, no answer within the time-out).
// Redirects are followed (at most 10, never from https to http).
//
// The web site's addresses hold a backslash ("missions\ZIDIV5.mis"). QUrl does not send it
// raw: it goes on the wire as %5C ("GET /zim/missions%5CZIDIV5.mis"), which servers decode back
// to the backslash the address names.

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

#include <map>
#include <stdexcept>

#include "platform/event_boundary.h"
#include "platform/qt_adapters.h"

namespace hangarnet {
namespace {

constexpr std::chrono::milliseconds kDefaultTimeout{30000};
constexpr int kMaxRedirects = 10;

enum class Outcome { Success, Failure, ConnectionFailed };

bool IsSuccessStatus(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return true;  // not HTTP (a file: address)
    const int code = status.toInt();
    return code >= 200 && code < 300;
}

bool ServerAnswered(const QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

Outcome ErrorOutcome(const QNetworkReply& reply) {
    switch (reply.error()) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
            return Outcome::ConnectionFailed;
        case QNetworkReply::OperationCanceledError:
            // The transfer time-out: no answer at all counts as no connection.
            return ServerAnswered(reply) ? Outcome::Failure : Outcome::ConnectionFailed;
        default:
            return Outcome::Failure;
    }
}

}  // namespace

struct QtHttpFetch::Impl {
    struct Transfer {
        MissionFetch which;
        QNetworkReply* reply = nullptr;
        std::unique_ptr<QSaveFile> file;
        QString write_error;

        ~Transfer() {
            if (!reply) return;
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
    };

    explicit Impl(QtHttpFetch* o) : owner(o) {}

    void OnReadyRead(Transfer& t) {
        const QByteArray bytes = t.reply->readAll();
        if (!IsSuccessStatus(*t.reply) || !t.write_error.isEmpty()) return;
        if (t.file->write(bytes) != bytes.size()) {
            t.write_error = t.file->errorString();
            t.reply->abort();
        }
    }

    void OnProgress(Transfer& t, qint64 received, qint64 total) {
        if (!IsSuccessStatus(*t.reply) || !t.write_error.isEmpty() || t.reply->isFinished()) return;
        const std::int64_t known_total = total < 0 ? 0 : total;
        const MissionFetch which = t.which;
        CallRoom([&](RoomSetup& r) {
            if (which == MissionFetch::Properties) {
                r.NMHTTP2PacketRecvd(received, known_total);
            } else {
                r.NMHTTP1PacketRecvd(received, known_total);
            }
        });
    }

    void OnFinished(QNetworkReply* reply) {
        const auto found = transfers.find(reply);
        if (found == transfers.end()) return;
        std::unique_ptr<Transfer> t = std::move(found->second);
        transfers.erase(found);
        if (reply->bytesAvailable() > 0) OnReadyRead(*t);

        Outcome outcome = Outcome::Failure;
        if (!t->write_error.isEmpty()) {
            qWarning("Download not saved: %s", qUtf8Printable(t->write_error));
        } else if (reply->error() != QNetworkReply::NoError) {
            outcome = ErrorOutcome(*reply);
        } else if (IsSuccessStatus(*reply)) {
            if (t->file->commit()) {
                outcome = Outcome::Success;
            } else {
                qWarning("Download not saved: %s", qUtf8Printable(t->file->errorString()));
            }
        }
        const MissionFetch which = t->which;
        t.reset();  // no half file under the final name; the reply goes away
        // The handler may start the next request at once.
        CallRoom([&](RoomSetup& r) { Report(r, which, outcome); });
    }

    static void Report(RoomSetup& r, MissionFetch which, Outcome outcome) {
        const bool properties = which == MissionFetch::Properties;
        switch (outcome) {
            case Outcome::Success:
                properties ? r.NMHTTP2Success() : r.NMHTTP1Success();
                break;
            case Outcome::Failure:
                properties ? r.NMHTTP2Failure() : r.NMHTTP1Failure();
                break;
            case Outcome::ConnectionFailed:
                properties ? r.NMHTTP2ConnectionFailed() : r.NMHTTP1ConnectionFailed();
                break;
        }
    }

    template <typename Call>
    void CallRoom(Call&& call) {
        if (room) RunHandler(show_error, [&] { call(*room); });
    }

    QtHttpFetch* owner;
    RoomSetup* room = nullptr;
    ErrorHandler show_error;
    std::chrono::milliseconds timeout = kDefaultTimeout;
    QNetworkAccessManager manager;
    std::map<QNetworkReply*, std::unique_ptr<Transfer>> transfers;  // before the manager goes
};

QtHttpFetch::QtHttpFetch(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>(this)) {}

QtHttpFetch::~QtHttpFetch() = default;

void QtHttpFetch::SetRoom(RoomSetup* room) {
    impl_->room = room;
}

void QtHttpFetch::SetErrorHandler(ErrorHandler handler) {
    impl_->show_error = std::move(handler);
}

void QtHttpFetch::SetTimeout(std::chrono::milliseconds timeout) {
    impl_->timeout = timeout;
}

void QtHttpFetch::Get(MissionFetch which, const std::string& url,
                      const std::filesystem::path& file) {
    const QUrl address(QString::fromStdString(url), QUrl::TolerantMode);
    if (!address.isValid() || address.isRelative())
        throw std::runtime_error("Cannot download from '" + url + "': not a web address");
    auto target = std::make_unique<QSaveFile>(QFile::decodeName(file.c_str()));
    if (!target->open(QIODevice::WriteOnly)) {
        throw std::runtime_error("Cannot write " + file.string() + ": " +
                                 target->errorString().toStdString());
    }

    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(static_cast<int>(impl_->timeout.count()));

    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->which = which;
    transfer->file = std::move(target);
    QNetworkReply* reply = impl_->manager.get(request);
    transfer->reply = reply;
    Impl::Transfer* t = transfer.get();
    impl_->transfers.emplace(reply, std::move(transfer));
    connect(reply, &QIODevice::readyRead, this, [this, t] { impl_->OnReadyRead(*t); });
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, t](qint64 received, qint64 total) { impl_->OnProgress(*t, received, total); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { impl_->OnFinished(reply); });
}

}  // namespace hangarnet
