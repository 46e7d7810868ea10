// The event-loop watch on a real event loop: a turn that keeps the loop away shows as the
// longest gap of its period, SIGUSR1 asks for a report, and each report starts a new period.

#include <gtest/gtest.h>

#include <QObject>

#include <chrono>
#include <csignal>
#include <map>
#include <sstream>
#include <thread>

#include "platform/qt/event_loop_watch.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/event_loop.h"

namespace hangarnet::testing {
namespace {

std::map<std::string, std::string> Report(const std::filesystem::path& file) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(ReadFile(file));
    for (std::string key, value; lines >> key >> value;)
        fields[key] = value;
    return fields;
}

TEST(EventLoopWatchTest, ReportsTheLongestTurnOfEachPeriod) {
    TempFolder temp;
    const auto file = temp.path() / "watch.txt";
    QObject owner;
    auto* watch = new EventLoopWatch(QString::fromStdString(file.string()), &owner);
    // A first report at once tells a script that the watch runs.
    EXPECT_EQ(Report(file)["report"], "1");
    EXPECT_EQ(Report(file)["ticks"], "0");

    Settle(30);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // one long turn
    Settle(30);
    std::raise(SIGUSR1);
    ASSERT_TRUE(WaitUntil([&] { return Report(file)["report"] == "2"; }, 5000));
    const auto period = Report(file);
    EXPECT_GE(std::stod(period.at("longest_gap_ms")), 150.0);
    // Every tick's gap lands in one bucket of the histogram.
    int counted = 0;
    for (const auto& [key, value] : period)
        if (key.starts_with("gaps_ms")) counted += std::stoi(value);
    EXPECT_EQ(counted, std::stoi(period.at("ticks")));
    EXPECT_GT(counted, 2);

    // Back to back, the second report covers a period without a tick.
    watch->WriteReport();
    watch->WriteReport();
    const auto empty = Report(file);
    EXPECT_EQ(empty.at("report"), "4");
    EXPECT_EQ(empty.at("ticks"), "0");
    EXPECT_EQ(empty.at("longest_gap_ms"), "0.0");
}

}  // namespace
}  // namespace hangarnet::testing
