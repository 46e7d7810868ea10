// hangarnet-wire: looks at lobby traffic with the client's own frame reader.
//   hangarnet-wire decode [--chunk N] [FILE]   one escaped message per line
//   hangarnet-wire encode [FILE]               one plain frame per non-empty escaped line
//   hangarnet-wire replay --nick NICK [--slot S] [--chunk N] [--ticks T] [FILE]
//                                              the client's state after the stream, as JSON

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/wire/frame_reader.h"
#include "core/wire/lobby_frame.h"
#include "core/wire/wire_text.h"
#include "tools/wire/replay.h"

namespace {

using namespace hangarnet;

// Exit status 2 marks a usage error; a failure to read input returns 1.
int Usage() {
    std::cerr << "usage: hangarnet-wire decode [--chunk N] [FILE]\n"
                 "       hangarnet-wire encode [FILE]\n"
                 "       hangarnet-wire replay --nick NICK [--slot S] [--chunk N] [--ticks T] "
                 "[FILE]\n";
    return 2;
}

std::optional<std::string> ReadAll(const std::string& path) {
    // An empty path or - reads standard input. Encode passes an empty path when no file is given.
    if (path.empty() || path == "-") {
        return std::string(std::istreambuf_iterator<char>(std::cin),
                           std::istreambuf_iterator<char>());
    }
    // Binary mode keeps frame bytes unchanged on platforms that translate line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PrintingSink : public FrameSink {
  public:
    // Each message from the reader is printed as one escaped line, and decoding goes on.
    DispatchResult OnMessage(std::string_view message) override {
        std::cout << EscapeMessage(message) << '\n';
        return DispatchResult::Continue;
    }
    void OnError(const ReaderError& error) override {
        // Flushing stdout first keeps messages printed before an error ahead of it when both
        // streams go to one terminal.
        std::cout.flush();
        std::cerr << "error: " << error.text << '\n';
    }
};

// A whole number from min up, or nullopt.
std::optional<long> Number(const char* text, long min) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // end == text rejects an empty or non-numeric argument, and *end rejects trailing characters.
    // The upper bound keeps the later casts to int within range.
    if (end == text || *end != '\0' || value < min || value > 1000000000) return std::nullopt;
    return value;
}

int Replay(int argc, char** argv) {
    ReplayOptions options;
    std::string path;
    bool has_nick = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool takes_value =
            arg == "--nick" || arg == "--slot" || arg == "--chunk" || arg == "--ticks";
        // Checked before any ++i, so a value-taking option at the end of the line is a usage error
        // rather than a read past argv.
        if (takes_value && i + 1 == argc) return Usage();
        if (arg == "--nick") {
            options.nick = argv[++i];
            has_nick = true;
        } else if (arg == "--slot" || arg == "--chunk" || arg == "--ticks") {
            // --chunk must be at least 1, while --slot and --ticks must be at least 0. So --chunk
            // 0 is refused but --ticks 0 is accepted.
            const auto value = Number(argv[++i], arg == "--chunk" ? 1 : 0);
            if (!value) {
                std::cerr << "error: " << arg << " takes a whole number\n";
                return 2;
            }
            if (arg == "--slot") options.slot = static_cast<int>(*value);
            if (arg == "--chunk") options.chunk = static_cast<std::size_t>(*value);
            if (arg == "--ticks") options.ticks = static_cast<int>(*value);
        } else if (path.empty()) {
            path = argv[i];
        } else {
            return Usage();
        }
    }
    // --nick is required; the other options keep the defaults of ReplayOptions.
    if (!has_nick) return Usage();
    const auto input = ReadAll(path);
    if (!input) {
        std::cerr << "error: cannot read " << path << '\n';
        return 1;
    }
    std::cout << ReplayToJson(*input, options) << '\n';
    return 0;
}

int Decode(int argc, char** argv) {
    std::size_t chunk = 0;
    std::string path;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--chunk") {
            if (i + 1 == argc) return Usage();
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            // An empty value leaves strtol at 0 and is refused by the lower bound, like 0 itself.
            if (*end != '\0' || value < 1) {
                std::cerr << "error: --chunk takes a whole number of bytes above 0\n";
                return 2;
            }
            chunk = static_cast<std::size_t>(value);
        } else if (path.empty()) {
            path = argv[i];
        } else {
            return Usage();
        }
    }
    const auto input = ReadAll(path);
    if (!input) {
        std::cerr << "error: cannot read " << path << '\n';
        return 1;
    }
    std::ios::sync_with_stdio(false);
    FrameReader reader;
    PrintingSink sink;
    const std::string_view bytes = *input;
    // chunk 0 feeds the whole input at once. A positive chunk splits it, so 10 bytes with --chunk
    // 4 are fed as 4, 4 and 2 bytes, and frames arrive in pieces. The floor of 1 keeps the step
    // positive.
    const std::size_t step = chunk == 0 ? std::max<std::size_t>(bytes.size(), 1) : chunk;
    for (std::size_t at = 0; at < bytes.size(); at += step)
        reader.Feed(bytes.substr(at, step), sink);
    // Leftover bytes are reported but do not change the exit status.
    if (reader.Buffered() > 0)
        std::cerr << "error: " << reader.Buffered() << " bytes of an unfinished frame at the end\n";
    return 0;
}

int Encode(int argc, char** argv) {
    if (argc > 1) return Usage();
    // Takes at most one argument, the input file; without it standard input is read.
    const auto input = ReadAll(argc == 1 ? argv[0] : "");
    if (!input) {
        std::cerr << "error: cannot read " << argv[0] << '\n';
        return 1;
    }
    int status = 0;
    std::size_t line_number = 0;
    std::string_view rest = *input;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // The last line needs no trailing line feed; npos empties rest and ends the loop after it.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++line_number;
        // A trailing carriage return is removed so that CRLF files encode the same as LF ones.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::string why;
        const auto message = UnescapeMessage(line, &why);
        if (!message) {
            std::cerr << "error: line " << line_number << ": " << why << '\n';
            // A bad line is reported and skipped. The remaining lines are still encoded, and the
            // exit status becomes 1.
            status = 1;
            continue;
        }
        const std::string frame = EncodeFrame(*message);
        std::cout.write(frame.data(), static_cast<std::streamsize>(frame.size()));
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    // Each subcommand sees only the arguments after its name.
    if (command == "decode") return Decode(argc - 2, argv + 2);
    if (command == "encode") return Encode(argc - 2, argv + 2);
    if (command == "replay") return Replay(argc - 2, argv + 2);
    return Usage();
}
