#pragma once
// HTTP GET into a file with QNetworkAccessManager (see http_download.h); the outcome goes to the
// HttpListener through the event boundary. A failed download leaves no file under the final
// name.

#include <QObject>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/ports/http_fetch.h"

namespace hangarnet {

class EventBoundary;

class QtHttpFetch : public QObject, public HttpFetch {
    Q_OBJECT
  public:
    explicit QtHttpFetch(QObject* parent = nullptr);
    ~QtHttpFetch() override;
    // Where the outcome goes; nullptr drops it.
    void SetListener(HttpListener* listener, EventBoundary* boundary);
    // A request that receives nothing for this long is given up; 30 s unless set.
    void SetTimeout(std::chrono::milliseconds timeout);
    void Get(MissionFetch which, const std::string& url,
             const std::filesystem::path& file) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hangarnet
