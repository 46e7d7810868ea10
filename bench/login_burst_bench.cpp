// A login burst applied to the whole client: every user's EnterSlot goes through the reader and
// the router into the roster, the seats and the list. Run at 1,000 and 10,000 users: the
// target is under 10 ms for 10,000 and cost linear in users. Also frames per second of a lobby
// evening's mix through reader and router.

#include <benchmark/benchmark.h>

#include <string>

#include "core/lobby_client.h"
#include "core/ports/browser.h"
#include "core/ports/dialogs.h"
#include "core/ports/file_locator.h"
#include "core/ports/http_fetch.h"
#include "core/ports/simulator_host.h"
#include "core/ports/sounds.h"
#include "core/ports/views.h"
#include "core/wire/lobby_frame.h"

namespace {

using namespace hangarnet;

// Ports that do nothing: the cost measured is the core's own.
struct NullPorts : NullViews,
                   LobbySocket,
                   Sounds,
                   Timers,
                   Browser,
                   Clock,
                   FileLocator,
                   SimulatorHost,
                   HttpFetch {
    int repaints = 0;
    bool read_on = false;  // a slice of reading waits for the next turn
    void Open(const std::string&, int) override {}
    void Close() override {}
    bool IsOpen() const override { return true; }
    void Write(std::string_view) override {}
    void PauseReading() override {}
    void ResumeReading() override {}
    void Play(const std::filesystem::path&) override {}
    void SetEnabled(TimerId timer, bool enabled) override {
        if (timer == TimerId::ReadOn) read_on = enabled;
    }
    void Pause(std::chrono::milliseconds) override {}
    void OpenUrl(std::string_view) override {}
    LocalTimeText Now() const override { return {"01.01.2000", "00:00:00", false}; }
    std::chrono::steady_clock::time_point SteadyNow() const override {
        return std::chrono::steady_clock::now();
    }
    std::filesystem::path Resolve(const std::filesystem::path& base,
                                  std::string_view path) const override {
        return base / path;
    }
    bool FileExists(const std::string&) override { return true; }
    std::optional<std::string> ReadRegistryDirectory() override { return std::nullopt; }
    void StartCommandLine(const std::string&) override {}
    bool IsProcessRunning(std::string_view) override { return false; }
    void Get(MissionFetch, const std::string&, const std::filesystem::path&) override {}
    void RepaintGrid(int) override { ++repaints; }
    void RepaintUserList() override { ++repaints; }
};

// A client on the null ports.
struct Client {
    explicit Client(NullPorts& p)
        : client(MachinePorts{p, p, p, p, p, p, p, p}, p.Ports(),
                 Environment{"/tmp/hangarnet", "/tmp"}) {}
    LobbyClient client;
};

std::string EnterSlot(int i, int slot, int seat) {
    return "EnterSlot\n10." + std::to_string(i / 65536 % 256) + "." +
           std::to_string(i / 256 % 256) + "." + std::to_string(i % 256) + "\nPilot_" +
           std::to_string(i) + "\n" + std::to_string(slot) + "\n" + std::to_string(seat) + "\n" +
           (slot ? "1" : "0") + "\n" + std::to_string(10000 + i) + "\n" + std::to_string(i % 50) +
           "\n0\n" + std::to_string(i % 18) + "\n";
}

std::string LoginBurst(int users) {
    std::string stream;
    for (int i = 0; i < users; ++i) {
        // The first 112 users fill the slots' seats; the rest wait in the lobby.
        const int slot = i < 112 ? 1 + i % 4 : 0;
        const int seat = i < 112 ? i / 4 : 0;
        stream += EncodeFrame(EnterSlot(i, slot, seat));
    }
    return stream;
}

// Reads of 1460 bytes, and the turns of reading on that a read leaves, as the event loop runs them.
void Feed(LobbyClient& client, NullPorts& ports, std::string_view stream) {
    for (std::size_t at = 0; at < stream.size(); at += 1460) {
        client.session().OnBytesReceived(stream.substr(at, 1460));
        while (ports.read_on)
            client.OnTimer(TimerId::ReadOn);
    }
}

void BM_LoginBurst(benchmark::State& state) {
    const int users = static_cast<int>(state.range(0));
    const std::string stream = LoginBurst(users);
    NullPorts ports;
    for (auto _ : state) {
        Client c(ports);
        Feed(c.client, ports, stream);
        if (c.client.lobby().roster().RosterCount() != users) state.SkipWithError("users lost");
    }
    state.counters["us_per_user"] =
        benchmark::Counter(static_cast<double>(users) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoginBurst)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// An evening's mix after a 500-user login: chat, seat moves, kicks and slot names.
void BM_EveningFramesPerSecond(benchmark::State& state) {
    std::string evening;
    for (int i = 0; i < 10000; ++i) {
        switch (i % 4) {
            case 0:
                evening += EncodeFrame("Chat\nPilot_" + std::to_string(i % 500) +
                                       ": check six :) and then :D\n255\n");
                break;
            case 1:
                evening += EncodeFrame(EnterSlot(i % 500, 1 + i % 4, i % 16));
                break;
            case 2:
                evening += EncodeFrame("KickFromSlot\n" + std::to_string(1 + i % 4) + "\n" +
                                       std::to_string(i % 16));
                break;
            default:
                evening += EncodeFrame("SlotName\n" + std::to_string(1 + i % 4) + "\nDawn");
        }
    }
    const std::string login = LoginBurst(500);
    NullPorts ports;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Client c(ports);
        Feed(c.client, ports, login);
        state.ResumeTiming();
        Feed(c.client, ports, evening);
        frames += 10000;
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EveningFramesPerSecond)->Unit(benchmark::kMillisecond);

}  // namespace
