#pragma once
// One HTTP GET into a file, the engine behind QtHttpFetch. The body goes into a QSaveFile: a
// temporary file beside the target that replaces it only when the whole body has arrived, so a
// failed download leaves the final name as it was.
//
// Events, per download, always from the event loop:
//  - progress while a success status (2xx) streams in: received and total bytes (total 0 while
//    the length is unknown; Qt reports the final count as the total when such a body ends);
//  - then exactly one outcome: Success (complete body, file in place); Failure (an HTTP error
//    status, a connection dropped before the body was complete, a file that could not be
//    written, a stall of the time-out after the server answered); ConnectionFailed (refused,
//    host not found, no answer within the time-out).
// Redirects are followed (at most 10, never from https to http).
//
// Addresses are taken as QUrl reads them in tolerant mode. A backslash in the path (the web
// site's "missions\ZIDIV5.mis") is not sent raw: it goes on the wire as %5C
// ("GET /zim/missions%5CZIDIV5.mis"), which servers decode back to the backslash.

#include <QObject>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace hangarnet {

enum class DownloadOutcome { Success, Failure, ConnectionFailed };

struct DownloadEvents {
    std::function<void(std::int64_t received, std::int64_t total)> progress;
    std::function<void(DownloadOutcome)> finished;
};

class HttpDownloader : public QObject {
    Q_OBJECT
  public:
    explicit HttpDownloader(QObject* parent = nullptr);
    ~HttpDownloader() override;

    // A download that receives nothing for this long is given up; 30 s unless set.
    void SetTimeout(std::chrono::milliseconds timeout);

    // Starts a download. Throws std::runtime_error, with nothing started, when the address is
    // not a web address or the file cannot be created. Downloads still running when the
    // downloader goes are dropped without an event and leave no file.
    void Start(const std::string& url, const std::filesystem::path& file, DownloadEvents events);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hangarnet
