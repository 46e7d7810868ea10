// Downloads from a real HTTP server on loopback into real files.

#include "platform/qt/http_download.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "tests/platform/temp_folder.h"
#include "tests/platform_qt/http_responder.h"
#include "tests/support/event_loop.h"

namespace hangarnet::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Outcome = DownloadOutcome;

// What one download reported: each progress call as a (received, total) pair, and every outcome,
// so a test can check that exactly one came.
struct Recorded {
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    std::vector<Outcome> outcomes;
};

// Each test gets a fresh temporary folder, a loopback server and one downloader; members are
// destroyed in reverse order, so the downloader goes first.
class DownloadTest : public ::testing::Test {
  protected:
    Recorded Download(const std::string& url, const fs::path& file) {
        // Held by a shared pointer that both callbacks copy, so the record outlives this call even
        // if the downloader calls them later; the copy returned below is fixed.
        auto recorded = std::make_shared<Recorded>();
        downloader.Start(url, file,
                         {[recorded](std::int64_t received, std::int64_t total) {
                              recorded->progress.emplace_back(received, total);
                          },
                          [recorded](Outcome outcome) { recorded->outcomes.push_back(outcome); }});
        // Waits up to 20 seconds for the first outcome; on a time-out the test fails but still
        // returns what was recorded.
        EXPECT_TRUE(WaitUntil([&] { return !recorded->outcomes.empty(); }, 20000));
        // The extra 50 ms of event loop would catch a second outcome or late progress, which the
        // equality checks on outcomes would then show.
        Settle(50);  // nothing may follow the outcome
        return *recorded;
    }

    std::set<std::string> FileNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempFolder temp;
    HttpResponder web;
    HttpDownloader downloader;
};

TEST_F(DownloadTest, OnlyACompleteSuccessfulBodyReplacesTheFile) {
    const std::string big(200 * 1024, 'm');
    const struct {
        const char* name;
        std::string answer;
        bool close;
        Outcome outcome;
        std::string content;  // of the file afterwards; "old" when it was left alone
    } cases[] = {
        {"200 with a length", HttpResponder::Ok("hello world"), true, Outcome::Success,
         "hello world"},
        {"200 without a length", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + big, true,
         Outcome::Success, big},
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: /0\r\nContent-Length: 0\r\n\r\n", true,
         Outcome::Success, "hello world"},
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here!", true,
         Outcome::Failure, "old"},
        {"500", "HTTP/1.1 500 Oops\r\nConnection: close\r\n\r\nbroken", true, Outcome::Failure,
         "old"},
        {"body cut short",
         "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(100, 'x'), true,
         Outcome::Failure, "old"},
        {"closed without an answer", "", true, Outcome::Failure, "old"},
    };
    std::set<std::string> names;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // Each case has its own route and target file, numbered by its index, so the redirect to
        // /0 receives case 0's body.
        web.Route("/" + std::to_string(i), {c.answer, c.close});
        // Every file starts out as "old", so a failed download shows up as untouched content.
        const fs::path file = temp.Write("file" + std::to_string(i), "old");
        names.insert(file.filename().string());
        const Recorded r = Download(web.Base() + "/" + std::to_string(i), file);
        EXPECT_EQ(r.outcomes, std::vector<Outcome>{c.outcome}) << c.name;
        EXPECT_TRUE(ReadFile(file) == c.content) << c.name;
        // On success the last progress call must report the full body size as received.
        if (c.outcome == Outcome::Success) {
            ASSERT_FALSE(r.progress.empty()) << c.name;
            EXPECT_EQ(r.progress.back().first, static_cast<std::int64_t>(c.content.size()))
                << c.name;
        }
    }
    // The folder must hold exactly the target files: no partial download may be left behind under
    // another name.
    EXPECT_EQ(FileNames(), names) << "no temporary file left behind";
}

TEST_F(DownloadTest, ProgressCarriesTheTotalOnlyWhenTheServerGivesIt) {
    const std::string body(300 * 1024, 'b');
    const auto size = static_cast<std::int64_t>(body.size());
    web.Route("/length", {HttpResponder::Ok(body)});
    web.Route("/open-ended", {"HTTP/1.0 200 OK\r\n\r\n" + body});
    web.Route("/gone", {"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"});

    const Recorded with_length = Download(web.Base() + "/length", temp.path() / "a");
    for (const auto& [received, total] : with_length.progress)
        EXPECT_EQ(total, size) << received;
    EXPECT_EQ(with_length.progress.back(), std::make_pair(size, size));

    const Recorded open_ended = Download(web.Base() + "/open-ended", temp.path() / "b");
    // When no length is sent, every progress call but the last has total 0; the loop bound skips
    // the last, whose total is not checked.
    for (std::size_t i = 0; i + 1 < open_ended.progress.size(); ++i)
        EXPECT_EQ(open_ended.progress[i].second, 0) << open_ended.progress[i].first;
    EXPECT_EQ(open_ended.progress.back().first, size);

    // A 404 body gives no progress, and since no file existed before, the target is never created.
    EXPECT_TRUE(Download(web.Base() + "/gone", temp.path() / "c").progress.empty())
        << "an error page is no progress";
    EXPECT_FALSE(fs::exists(temp.path() / "c"));
}

TEST_F(DownloadTest, NoConnectionIsConnectionFailed) {
    // Binds a server, takes its port and destroys it, leaving a loopback port with no listener.
    int port = 0;
    {
        HttpResponder gone;
        port = gone.port();
    }
    EXPECT_EQ(
        Download("http://127.0.0.1:" + std::to_string(port) + "/x", temp.path() / "x").outcomes,
        std::vector<Outcome>{Outcome::ConnectionFailed});
    EXPECT_FALSE(fs::exists(temp.path() / "x"));
}

TEST_F(DownloadTest, TheTimeOutTellsSilenceFromAStalledBody) {
    // With a one-second time-out, no answer at all gives ConnectionFailed, while headers followed
    // by a stall give Failure; neither leaves a file.
    downloader.SetTimeout(1000ms);
    web.Route("/silent", {"", false});
    web.Route("/stalled", {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nfirst bytes", false});
    EXPECT_EQ(Download(web.Base() + "/silent", temp.path() / "s").outcomes,
              std::vector<Outcome>{Outcome::ConnectionFailed});
    EXPECT_EQ(Download(web.Base() + "/stalled", temp.path() / "t").outcomes,
              std::vector<Outcome>{Outcome::Failure});
    EXPECT_TRUE(FileNames().empty());
}

TEST_F(DownloadTest, ABackslashInTheAddressGoesOutPercentEncoded) {
    web.Route("/zim/missions%5CZIDIV5.mis", {HttpResponder::Ok("mission")});
    // The backslash in the address must go out as %5C; the recorded request line shows exactly
    // what was sent on the wire.
    const Recorded r = Download(web.Base() + "/zim/missions\\ZIDIV5.mis", temp.path() / "m");
    EXPECT_EQ(web.request_lines(),
              std::vector<std::string>{"GET /zim/missions%5CZIDIV5.mis HTTP/1.1"});
    EXPECT_EQ(r.outcomes, std::vector<Outcome>{Outcome::Success});
}

TEST_F(DownloadTest, WhatCannotStartThrowsAndStartsNothing) {
    // A missing parent folder and an address with no scheme both throw from Start itself;
    // afterwards no request has reached the server and no file exists.
    EXPECT_THROW(downloader.Start(web.Base() + "/x", temp.path() / "no-folder" / "x", {}),
                 std::runtime_error);
    EXPECT_THROW(downloader.Start("missions\\ZIDIV5.mis", temp.path() / "y", {}),
                 std::runtime_error);
    Settle(100);
    EXPECT_TRUE(web.request_lines().empty());
    EXPECT_TRUE(FileNames().empty());
}

}  // namespace
}  // namespace hangarnet::testing
