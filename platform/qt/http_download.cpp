/*
 * Each download is a Transfer held in Impl's map under its QNetworkReply. Start checks the
 * address, opens the QSaveFile, issues the GET and connects the reply's signals. OnReadyRead
 * streams a 2xx body into the file and aborts the reply when a write falls short. OnFinished takes
 * the transfer out of the map, writes any unread bytes, decides the outcome and destroys the
 * transfer before calling finished. When the downloader is destroyed, the map's Transfer
 * destructors disconnect and abort the remaining replies, so no event follows.
 */
#include "platform/qt/http_download.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

#include <map>
#include <stdexcept>

namespace hangarnet {
namespace {

constexpr std::chrono::milliseconds kDefaultTimeout{30000};
constexpr int kMaxRedirects = 10;

bool IsSuccessStatus(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply with no status is treated as success, so a file: body is saved.
    if (!status.isValid()) return true;  // not HTTP (a file: address)
    const int code = status.toInt();
    return code >= 200 && code < 300;
}

// Any HTTP status at all means the server answered.
bool ServerAnswered(const QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

DownloadOutcome ErrorOutcome(const QNetworkReply& reply) {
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
            return DownloadOutcome::ConnectionFailed;
        case QNetworkReply::OperationCanceledError:
            // The transfer time-out: no answer at all counts as no connection.
            return ServerAnswered(reply) ? DownloadOutcome::Failure
                                         : DownloadOutcome::ConnectionFailed;
        default:
            return DownloadOutcome::Failure;
    }
}

}  // namespace

struct HttpDownloader::Impl {
    struct Transfer {
        QNetworkReply* reply = nullptr;
        std::unique_ptr<QSaveFile> file;  // discarded unless committed
        DownloadEvents events;
        QString write_error;

        ~Transfer() {
            if (!reply) return;
            // Disconnected first, so no handler of this transfer runs for signals the abort
            // raises; deleteLater because the reply may be emitting the signal that led here.
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
    };

    void OnReadyRead(Transfer& t) {
        // Read even when nothing is kept, so an error page's body is drained and not written.
        const QByteArray bytes = t.reply->readAll();
        if (!IsSuccessStatus(*t.reply) || !t.write_error.isEmpty()) return;
        if (t.file->write(bytes) != bytes.size()) {
            t.write_error = t.file->errorString();
            t.reply->abort();
        }
    }

    void OnProgress(Transfer& t, qint64 received, qint64 total) {
        if (!IsSuccessStatus(*t.reply) || !t.write_error.isEmpty()) return;
        // Qt's -1 for an unknown length is reported as 0.
        if (t.events.progress) t.events.progress(received, total < 0 ? 0 : total);
    }

    void OnFinished(QNetworkReply* reply) {
        const auto found = transfers.find(reply);
        // A reply absent from the map has no transfer left to report on.
        if (found == transfers.end()) return;
        std::unique_ptr<Transfer> t = std::move(found->second);
        transfers.erase(found);
        // Bytes that arrived after the last readyRead are written before the outcome is decided.
        if (reply->bytesAvailable() > 0) OnReadyRead(*t);

        // Order matters: a full disk aborts the reply, which then carries OperationCanceledError,
        // yet the write error is checked first and gives Failure. No error with a non-2xx status
        // also stays Failure.
        DownloadOutcome outcome = DownloadOutcome::Failure;
        if (!t->write_error.isEmpty()) {
            qWarning("Download not saved: %s", qUtf8Printable(t->write_error));
        } else if (reply->error() != QNetworkReply::NoError) {
            outcome = ErrorOutcome(*reply);
        } else if (IsSuccessStatus(*reply)) {
            if (t->file->commit()) {
                outcome = DownloadOutcome::Success;
            } else {
                qWarning("Download not saved: %s", qUtf8Printable(t->file->errorString()));
            }
        }
        // Taken out first because t owns it and is destroyed on the next line.
        const std::function<void(DownloadOutcome)> finished = std::move(t->events.finished);
        t.reset();  // the temporary file and the reply go before anyone hears of the outcome
        if (finished) finished(outcome);  // which may start the next download at once
    }

    std::chrono::milliseconds timeout = kDefaultTimeout;
    QNetworkAccessManager manager;
    // Members are destroyed in reverse order, so transfers abort their replies while the manager
    // still exists.
    std::map<QNetworkReply*, std::unique_ptr<Transfer>> transfers;  // go before the manager
};

HttpDownloader::HttpDownloader(QObject* parent)
    : QObject(parent), impl_(std::make_unique<Impl>()) {}

HttpDownloader::~HttpDownloader() = default;

void HttpDownloader::SetTimeout(std::chrono::milliseconds timeout) {
    impl_->timeout = timeout;
}

void HttpDownloader::Start(const std::string& url, const std::filesystem::path& file,
                           DownloadEvents events) {
    const QUrl address(QString::fromStdString(url), QUrl::TolerantMode);
    if (!address.isValid() || address.isRelative())
        throw std::runtime_error("Cannot download from '" + url + "': not a web address");
    auto target = std::make_unique<QSaveFile>(QFile::decodeName(file.c_str()));
    // The file is opened before any request, so a throw leaves nothing started; an uncommitted
    // QSaveFile discards its temporary file when destroyed.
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
    transfer->file = std::move(target);
    transfer->events = std::move(events);
    QNetworkReply* reply = impl_->manager.get(request);
    transfer->reply = reply;
    // The lambdas keep this raw pointer; it stays valid while the transfer is in the map, and the
    // Transfer destructor disconnects the reply before it goes.
    Impl::Transfer* t = transfer.get();
    impl_->transfers.emplace(reply, std::move(transfer));
    connect(reply, &QIODevice::readyRead, this, [this, t] { impl_->OnReadyRead(*t); });
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, t](qint64 received, qint64 total) { impl_->OnProgress(*t, received, total); });
    // Captures the reply, not t, so OnFinished can look it up and ignore a reply that has no
    // transfer.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { impl_->OnFinished(reply); });
}

}  // namespace hangarnet
