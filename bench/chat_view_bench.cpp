// The chat view with a long evening: 100,000 chat lines (names, two smileys each) appended to a
// shown view, each append followed by an event-loop turn, in which the view repaints (at most
// every 25 ms while lines pour in), on the offscreen platform. Goals: the median append with its
// turn under 1 ms at 100,000 lines and within 1.5 times the median at 100 lines;
// the process grows by less than 40 MB over the 100,000 lines (document and view together; the
// document keeps its newest kChatLinesKept lines, so this holds however many lines come).
// Figures: median_first100_us, median_last1000_us, ratio, rss_growth_mb. BM_ChatDocumentOnly
// gives the document's own growth without a view, so the view's share is the difference. Each
// benchmark runs in a fresh process (fresh_process.h), so each figure is its own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench/fresh_process.h"
#include "core/chat/chat_document.h"
#include "qt/widgets/chat_view.h"

namespace hangarnet {
namespace {

constexpr int kLines = 100'000;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

double MedianMicroseconds(std::vector<double> samples) {
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(samples.size() / 2),
                     samples.end());
    return samples[samples.size() / 2];
}

std::vector<std::string> ChatTexts() {
    std::vector<std::string> texts;
    texts.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        texts.push_back("Pilot" + std::to_string(i % 97) + ": take off at " +
                        std::to_string(i % 60) + " :) then land :beer: & report <ok>");
    return texts;
}

std::uint32_t ColourOfLine(int i) {
    return static_cast<std::uint32_t>(i) * 2654435761u & 0xFFFFFF;
}

void BM_ChatDocumentOnly(benchmark::State& state) {
    const SmileyTable smileys = SmileyTable::Build(HANGARNET_PICTURES_DIR);
    const std::vector<std::string> texts = ChatTexts();
    for (auto _ : state) {
        ChatDocument document(smileys);
        const double before = ResidentMegabytes();
        for (int i = 0; i < kLines; ++i)
            document.AppendToChatColor(texts[static_cast<std::size_t>(i)], ColourOfLine(i));
        state.counters["rss_growth_mb"] = ResidentMegabytes() - before;
    }
}
BENCHMARK(BM_ChatDocumentOnly)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ChatViewAppendWithRepaint(benchmark::State& state) {
    const SmileyTable smileys = SmileyTable::Build(HANGARNET_PICTURES_DIR);
    const std::vector<std::string> texts = ChatTexts();

    for (auto _ : state) {
        std::vector<double> first, last;
        double growth = 0;
        {
            ChatDocument document(smileys);
            ChatView view(nullptr, [](std::string_view bytes) {
                return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
            });
            view.resize(316, 243);
            view.SetDocument(&document);
            view.show();
            QApplication::processEvents();
            const double before = ResidentMegabytes();
            for (int i = 0; i < kLines; ++i) {
                const auto start = std::chrono::steady_clock::now();
                document.AppendToChatColor(texts[static_cast<std::size_t>(i)], ColourOfLine(i));
                // The event loop's turn: the posted repaint of the view is painted here.
                QApplication::processEvents();
                const double us = std::chrono::duration<double, std::micro>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
                if (i < 100) first.push_back(us);
                if (i >= kLines - 1000) last.push_back(us);
            }
            growth = ResidentMegabytes() - before;
            view.SetDocument(nullptr);
        }
        const double early = MedianMicroseconds(first);
        const double late = MedianMicroseconds(last);
        state.counters["median_first100_us"] = early;
        state.counters["median_last1000_us"] = late;
        state.counters["ratio"] = late / early;
        state.counters["rss_growth_mb"] = growth;
    }
}
BENCHMARK(BM_ChatViewAppendWithRepaint)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace hangarnet

int main(int argc, char* argv[]) {
    const int status = hangarnet::RunEachInFreshProcess(
        argc, argv, {"BM_ChatDocumentOnly", "BM_ChatViewAppendWithRepaint"});
    if (status >= 0) return status;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
