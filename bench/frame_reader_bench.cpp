// The frame reader's throughput on a login burst in TCP-segment-sized reads, and its cost on one
// large frame arriving a byte at a time. Both run at two sizes ten times apart so that the
// per-byte cost can be compared: linear input must cost linear time.

#include <benchmark/benchmark.h>

#include <string>

#include "core/wire/frame_reader.h"
#include "core/wire/lobby_frame.h"

namespace {

using namespace hangarnet;

// Counts each delivered message and its bytes, and always returns Continue so the reader goes on.
// Errors are ignored here, so a lost frame shows only as a short message count, which both
// benchmarks check.
class CountingSink : public FrameSink {
  public:
    std::size_t messages = 0;
    std::size_t bytes = 0;
    DispatchResult OnMessage(std::string_view message) override {
        ++messages;
        bytes += message.size();
        return DispatchResult::Continue;
    }
    void OnError(const ReaderError&) override {}
};

// Each frame's fields change with i, so the frames differ in length and end at varying offsets
// inside the 1460-byte reads.
std::string EnterSlotBurst(int frames) {
    std::string stream;
    for (int i = 0; i < frames; ++i) {
        stream += EncodeFrame("EnterSlot\n192.168.1." + std::to_string(i % 250) + "\nPilot_" +
                              std::to_string(i) + "\n" + std::to_string(i % 5) + "\n" +
                              std::to_string(i % 32) + "\n1\n" + std::to_string(10000 + i) + "\n" +
                              std::to_string(i % 50) + "\n0\n" + std::to_string(i % 18) + "\n");
    }
    return stream;
}

// substr clamps the last piece: 2,500 bytes in 1460-byte reads are fed as 1460 bytes, then 1040.
// The reader must carry any partial frame from one Feed to the next.
void FeedInReads(FrameReader& reader, std::string_view stream, std::size_t read_size,
                 CountingSink& sink) {
    for (std::size_t at = 0; at < stream.size(); at += read_size)
        reader.Feed(stream.substr(at, read_size), sink);
}

// Builds the stream once, outside the timed loop, so only the reading is measured; every iteration
// gets a fresh reader and sink.
void BM_EnterSlotBurstIn1460ByteReads(benchmark::State& state) {
    const std::string stream = EnterSlotBurst(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FrameReader reader;
        CountingSink sink;
        FeedInReads(reader, stream, 1460, sink);
        benchmark::DoNotOptimize(sink.bytes);
        // The run is flagged when fewer or more frames than encoded come out.
        if (sink.messages != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("lost frames");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    // A rate that is inverted gives the time per byte; comparing it across the two Args shows
    // whether the cost stays linear in the input.
    state.counters["ns_per_byte"] = benchmark::Counter(
        static_cast<double>(stream.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnterSlotBurstIn1460ByteReads)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole frame is fed a byte per read. A reader that rescanned its buffered bytes on each read
// would make the 60,000 case cost about 100 times the 6,000 case, rather than 10.
void BM_LargeFrameOneBytePerRead(benchmark::State& state) {
    const std::string frame =
        EncodeFrame(std::string(static_cast<std::size_t>(state.range(0)), 'x'));
    for (auto _ : state) {
        FrameReader reader;
        CountingSink sink;
        FeedInReads(reader, frame, 1, sink);
        // The frame must come out exactly once, after its last byte.
        if (sink.messages != 1) state.SkipWithError("frame not delivered");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
    state.counters["ns_per_byte"] = benchmark::Counter(
        static_cast<double>(frame.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LargeFrameOneBytePerRead)->Arg(6000)->Arg(60000)->Unit(benchmark::kMicrosecond);

}  // namespace
