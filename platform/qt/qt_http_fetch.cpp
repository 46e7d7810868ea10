// The mission downloads over HttpDownloader (see http_download.h for what is reported when and
// what goes on the wire).

#include "platform/qt/qt_http_fetch.h"

#include "core/event_boundary.h"
#include "platform/qt/http_download.h"

namespace hangarnet {

struct QtHttpFetch::Impl {
    template <typename Call>
    void Tell(Call&& call) {
        // Events are dropped while no listener is set; each listener call is made inside the
        // boundary's Run.
        if (listener) boundary->Run([&] { call(*listener); });
    }

    void Progress(MissionFetch which, std::int64_t received, std::int64_t total) {
        Tell([&](HttpListener& l) { l.OnFetchProgress(which, received, total); });
    }

    void Finished(MissionFetch which, DownloadOutcome outcome) {
        Tell([&](HttpListener& l) {
            switch (outcome) {
                case DownloadOutcome::Success:
                    l.OnFetchSucceeded(which);
                    break;
                case DownloadOutcome::Failure:
                    l.OnFetchFailed(which);
                    break;
                case DownloadOutcome::ConnectionFailed:
                    l.OnFetchConnectionFailed(which);
                    break;
            }
        });
    }

    // Non-null only together with a boundary (see SetListener), so Tell never runs through a null
    // boundary.
    HttpListener* listener = nullptr;
    EventBoundary* boundary = nullptr;
    HttpDownloader downloader;
};

QtHttpFetch::QtHttpFetch(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {}

QtHttpFetch::~QtHttpFetch() = default;

void QtHttpFetch::SetListener(HttpListener* listener, EventBoundary* boundary) {
    // A null boundary clears the listener, which silences all events.
    impl_->listener = boundary ? listener : nullptr;
    impl_->boundary = boundary;
}

void QtHttpFetch::SetTimeout(std::chrono::milliseconds timeout) {
    impl_->downloader.SetTimeout(timeout);
}

void QtHttpFetch::Get(MissionFetch which, const std::string& url,
                      const std::filesystem::path& file) {
    // The callbacks capture the raw Impl; the downloader is a member of Impl, so its transfers and
    // callbacks are destroyed together with it.
    Impl* impl = impl_.get();
    DownloadEvents events;
    events.progress = [impl, which](std::int64_t received, std::int64_t total) {
        impl->Progress(which, received, total);
    };
    events.finished = [impl, which](DownloadOutcome outcome) { impl->Finished(which, outcome); };
    // When Start throws, nothing is started and the exception reaches the caller of Get.
    impl_->downloader.Start(url, file, std::move(events));
}

}  // namespace hangarnet
