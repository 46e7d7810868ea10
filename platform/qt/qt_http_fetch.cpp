// The room model's two downloads over HttpDownloader (see http_download.h for what is reported
// when and what goes on the wire): properties events go to the NMHTTP2 handlers, mission events
// to the NMHTTP1 handlers.

#include "platform/qt/event_boundary.h"
#include "platform/qt/http_download.h"
#include "platform/qt/qt_adapters.h"

namespace hangarnet {

struct QtHttpFetch::Impl {
    template <typename Call>
    void CallRoom(Call&& call) {
        if (room) RunHandler(show_error, [&] { call(*room); });
    }

    void Progress(MissionFetch which, std::int64_t received, std::int64_t total) {
        CallRoom([&](RoomSetup& r) {
            if (which == MissionFetch::Properties) {
                r.NMHTTP2PacketRecvd(received, total);
            } else {
                r.NMHTTP1PacketRecvd(received, total);
            }
        });
    }

    void Finished(MissionFetch which, DownloadOutcome outcome) {
        const bool properties = which == MissionFetch::Properties;
        CallRoom([&](RoomSetup& r) {
            switch (outcome) {
                case DownloadOutcome::Success:
                    properties ? r.NMHTTP2Success() : r.NMHTTP1Success();
                    break;
                case DownloadOutcome::Failure:
                    properties ? r.NMHTTP2Failure() : r.NMHTTP1Failure();
                    break;
                case DownloadOutcome::ConnectionFailed:
                    properties ? r.NMHTTP2ConnectionFailed() : r.NMHTTP1ConnectionFailed();
                    break;
            }
        });
    }

    RoomSetup* room = nullptr;
    ErrorHandler show_error;
    HttpDownloader downloader;
};

QtHttpFetch::QtHttpFetch(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {}

QtHttpFetch::~QtHttpFetch() = default;

void QtHttpFetch::SetRoom(RoomSetup* room) {
    impl_->room = room;
}

void QtHttpFetch::SetErrorHandler(ErrorHandler handler) {
    impl_->show_error = std::move(handler);
}

void QtHttpFetch::SetTimeout(std::chrono::milliseconds timeout) {
    impl_->downloader.SetTimeout(timeout);
}

void QtHttpFetch::Get(MissionFetch which, const std::string& url,
                      const std::filesystem::path& file) {
    Impl* impl = impl_.get();
    DownloadEvents events;
    events.progress = [impl, which](std::int64_t received, std::int64_t total) {
        impl->Progress(which, received, total);
    };
    events.finished = [impl, which](DownloadOutcome outcome) { impl->Finished(which, outcome); };
    impl_->downloader.Start(url, file, std::move(events));
}

}  // namespace hangarnet
