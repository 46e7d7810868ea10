// Appending chat lines to the chat document: each line has a sender's name and two smileys.
// Goals: the 100,000th append costs at most 1.5 times the 1,000th, and at least 300,000 lines
// a second. A single append takes about a microsecond, so each figure is the mean of the 500
// appends that end at that line, over all iterations. Times are the thread's CPU time, as the
// lines-per-second rate is, so that other work on a shared machine does not blur the ratio.

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/chat/chat_document.h"

namespace hangarnet {
namespace {

constexpr int kLines = 100'000;
constexpr int kWindow = 500;

std::vector<std::string> ChatTexts() {
    std::vector<std::string> texts;
    texts.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        texts.push_back("Pilot" + std::to_string(i % 97) + ": take off at " +
                        std::to_string(i % 60) + " :) then land :beer: & report <ok>");
    }
    return texts;
}

// The calling thread's CPU time.
std::chrono::nanoseconds ThreadCpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

void BM_ChatDocumentAppend(benchmark::State& state) {
    const SmileyTable smileys = SmileyTable::Build("/home/pilot/lobby");
    const std::vector<std::string> texts = ChatTexts();
    std::chrono::nanoseconds early{}, late{};

    for (auto _ : state) {
        auto doc = std::make_unique<ChatDocument>(smileys);
        std::chrono::nanoseconds window_start{};
        for (int i = 0; i < kLines; ++i) {
            const int line = i + 1;
            if (line == 1000 - kWindow + 1 || line == kLines - kWindow + 1) {
                window_start = ThreadCpuNow();
            }
            doc->AppendToChatColor(texts[static_cast<std::size_t>(i)], 65535);
            if (line == 1000) early += ThreadCpuNow() - window_start;
            if (line == kLines) late += ThreadCpuNow() - window_start;
        }
        benchmark::DoNotOptimize(doc->Piece(0).text.data());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }

    const double runs = static_cast<double>(state.iterations()) * kWindow;
    const double early_ns = std::chrono::duration<double, std::nano>(early).count() / runs;
    const double late_ns = std::chrono::duration<double, std::nano>(late).count() / runs;
    state.counters["ns_per_append_at_1k"] = early_ns;
    state.counters["ns_per_append_at_100k"] = late_ns;
    state.counters["ratio_100k_to_1k"] = late_ns / early_ns;
    state.counters["lines_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChatDocumentAppend)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace hangarnet
