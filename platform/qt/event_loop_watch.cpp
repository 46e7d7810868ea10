/*
 * The constructor installs a SIGUSR1 handler that only raises a flag, starts the clock and writes
 * a first report. A precise timer then calls OnTick every 5 ms, and OnTick records each gap in the
 * current period. A flagged signal or aboutToQuit runs WriteReport, which formats the period's
 * figures, replaces the file and calls StartPeriod to zero them.
 */
#include "platform/qt/event_loop_watch.h"

#include <signal.h>

#include <QCoreApplication>
#include <QSaveFile>

#include <csignal>

namespace hangarnet {
namespace {

constexpr int kTickMs = 5;
constexpr char kVariable[] = "HANGARNET_LOOP_WATCH";

// A signal handler may only store to a volatile sig_atomic_t; the file is written later by OnTick
// on the GUI thread.
volatile std::sig_atomic_t g_report_requested = 0;

void OnReportSignal(int) {
    g_report_requested = 1;
}

}  // namespace

void EventLoopWatch::InstallFromEnvironment() {
    const QString path = qEnvironmentVariable(kVariable);
    // Without an application there is no event loop to watch and no aboutToQuit; parented to the
    // application, the watch lives as long as it.
    if (path.isEmpty() || !QCoreApplication::instance()) return;
    new EventLoopWatch(path, QCoreApplication::instance());
}

EventLoopWatch::EventLoopWatch(QString report_path, QObject* parent)
    : QObject(parent), report_path_(std::move(report_path)) {
    struct sigaction action = {};
    action.sa_handler = OnReportSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets a system call interrupted by SIGUSR1 resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);

    // The clock must run before StartPeriod reads it; the first report then shows zero ticks.
    clock_.start();
    StartPeriod();
    WriteReport();
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &EventLoopWatch::OnTick);
    timer_.start(kTickMs);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &EventLoopWatch::WriteReport);
}

EventLoopWatch::~EventLoopWatch() = default;

void EventLoopWatch::StartPeriod() {
    last_tick_ns_ = clock_.nsecsElapsed();
    period_start_ns_ = last_tick_ns_;
    longest_gap_ns_ = 0;
    longest_gap_at_ns_ = 0;
    ticks_ = 0;
    buckets_.fill(0);
}

void EventLoopWatch::OnTick() {
    const std::int64_t now = clock_.nsecsElapsed();
    const std::int64_t gap = now - last_tick_ns_;
    last_tick_ns_ = now;
    ++ticks_;
    // Strict comparison keeps the earliest of equal longest gaps.
    if (gap > longest_gap_ns_) {
        longest_gap_ns_ = gap;
        longest_gap_at_ns_ = now - period_start_ns_;
    }
    // The limit is scaled to nanoseconds in 64 bits. A 7 ms gap exceeds 6 but not 8, giving bucket
    // 1 ("<=8"); a 1500 ms gap exceeds all 11 limits and lands in the extra bucket 11.
    std::size_t bucket = 0;
    while (bucket < kBucketLimitsMs.size() &&
           gap > std::int64_t{kBucketLimitsMs[bucket]} * 1'000'000)
        ++bucket;
    ++buckets_[bucket];
    if (g_report_requested) {
        // Cleared before writing, so a signal arriving during the write is served at the next
        // tick.
        g_report_requested = 0;
        WriteReport();
    }
}

void EventLoopWatch::WriteReport() {
    const std::int64_t now = clock_.nsecsElapsed();
    QByteArray text;
    text += "report " + QByteArray::number(++reports_) + "\n";
    // Nanoseconds over 1e6 give milliseconds with one decimal: 1234567 ns prints as "1.2".
    text += "period_ms " + QByteArray::number((now - period_start_ns_) / 1e6, 'f', 1) + "\n";
    text += "tick_ms " + QByteArray::number(kTickMs) + "\n";
    text += "ticks " + QByteArray::number(ticks_) + "\n";
    text += "longest_gap_ms " + QByteArray::number(longest_gap_ns_ / 1e6, 'f', 1) + "\n";
    text += "longest_gap_at_ms " + QByteArray::number(longest_gap_at_ns_ / 1e6, 'f', 1) + "\n";
    // Gaps per bucket: "<=6 n", ..., ">1000 n".
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
        text += i < kBucketLimitsMs.size()
                    ? "gaps_ms<=" + QByteArray::number(kBucketLimitsMs[i])
                    : "gaps_ms>" + QByteArray::number(kBucketLimitsMs.back());
        text += " " + QByteArray::number(buckets_[i]) + "\n";
    }
    // QSaveFile writes a temporary file that commit puts under the name; when opening fails, no
    // report appears but the period still restarts.
    QSaveFile file(report_path_);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text);
        file.commit();
    }
    StartPeriod();
}

}  // namespace hangarnet
