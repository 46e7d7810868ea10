#pragma once
// HTTP GET into a local file, and the listener its outcome goes to.

#include <cstdint>
#include <filesystem>
#include <string>

namespace hangarnet {

// The two requests of a mission download, in the order they are made.
enum class MissionFetch {
    Properties,  // the mission's properties file (its room name)
    Mission,     // the mission file itself
};

class HttpFetch {
  public:
    virtual ~HttpFetch() = default;
    // The outcome comes back later, on the GUI thread, to the listener: progress reports, then
    // exactly one of succeeded, failed (a non-success HTTP status included) or connection failed.
    // The adapter may report them from inside Get.
    virtual void Get(MissionFetch which, const std::string& url,
                     const std::filesystem::path& file) = 0;
};

class HttpListener {
  public:
    virtual ~HttpListener() = default;
    // Bytes received so far of the total; total 0 when the server did not say.
    virtual void OnFetchProgress(MissionFetch which, std::int64_t received, std::int64_t total) = 0;
    virtual void OnFetchSucceeded(MissionFetch which) = 0;
    virtual void OnFetchFailed(MissionFetch which) = 0;
    virtual void OnFetchConnectionFailed(MissionFetch which) = 0;
};

}  // namespace hangarnet
