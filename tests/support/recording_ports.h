#pragma once
// Recording stand-ins for the machine's ports that every test suite shares: sounds, timers,
// browser, a fixed clock, plain Windows paths below a folder, and HTTP requests.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/clock.h"
#include "core/game/room_setup.h"
#include "core/ports/views.h"

namespace hangarnet::testing {

class FakeSounds : public Sounds {
  public:
    std::vector<std::string> played;  // file names only
    void Play(const std::filesystem::path& file) override {
        played.push_back(file.filename().string());
    }
};

class FakeTimers : public Timers {
  public:
    bool run = false, auto_hide = false;
    std::vector<long> pauses;
    void SetEnabled(Id timer, bool enabled) override {
        (timer == Id::Run ? run : auto_hide) = enabled;
    }
    void Pause(std::chrono::milliseconds d) override { pauses.push_back(d.count()); }
};

class FakeBrowser : public Browser {
  public:
    std::vector<std::string> opened;
    void OpenUrl(std::string_view url) override { opened.emplace_back(url); }
};

class FixedClock : public Clock {
  public:
    LocalTimeText Now() const override { return {"06.12.2026", "17:05:09", false}; }
};

// Backslashes become separators; the case of names is kept as written.
class PlainFiles : public FileLocator {
  public:
    std::filesystem::path Resolve(const std::filesystem::path& base,
                                  std::string_view windows_path) const override {
        std::string p(windows_path);
        for (char& c : p)
            if (c == '\\') c = '/';
        while (!p.empty() && p.front() == '/')
            p.erase(0, 1);
        return base / p;
    }
};

class FakeHttp : public HttpFetch {
  public:
    struct Request {
        MissionFetch which;
        std::string url;
        std::filesystem::path file;
    };
    std::vector<Request> requests;
    void Get(MissionFetch which, const std::string& url,
             const std::filesystem::path& file) override {
        requests.push_back({which, url, file});
    }
};

}  // namespace hangarnet::testing
