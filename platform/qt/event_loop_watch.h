#pragma once
// How long the GUI thread's event loop stays away: a precise 5 ms timer notes the gap between
// its ticks, and the longest gap with a histogram of all gaps goes to a report file. A turn
// that works for 120 ms shows as a gap of about 120 ms. For measuring scripts, not for users.
//
// The report is written at exit and whenever the process gets SIGUSR1 (at the next tick); each
// report covers the time since the previous one, so a script can send SIGUSR1 before and after
// what it measures. The file is replaced whole, never seen half written. A first report with no
// ticks is written at once, so a script can tell that the watch runs.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>

namespace hangarnet {

class EventLoopWatch : public QObject {
    Q_OBJECT
  public:
    // Starts a watch for the application's lifetime when HANGARNET_LOOP_WATCH names a file.
    static void InstallFromEnvironment();

    EventLoopWatch(QString report_path, QObject* parent);
    ~EventLoopWatch() override;

    // Writes the report of the period since the last one and starts a new period.
    void WriteReport();

  private:
    static constexpr std::array<int, 11> kBucketLimitsMs{6,  8,   10,  15,  20,  30,
                                                         50, 100, 200, 500, 1000};

    void OnTick();
    void StartPeriod();

    QString report_path_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::int64_t last_tick_ns_ = 0;
    std::int64_t period_start_ns_ = 0;
    std::int64_t longest_gap_ns_ = 0;
    std::int64_t longest_gap_at_ns_ = 0;  // end of the longest gap, since the period began
    std::int64_t ticks_ = 0;
    int reports_ = 0;
    std::array<std::int64_t, kBucketLimitsMs.size() + 1> buckets_{};
};

}  // namespace hangarnet
