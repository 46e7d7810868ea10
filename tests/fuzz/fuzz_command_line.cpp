// The Windows command-line splitter on arbitrary text.

#include <cstdint>
#include <string_view>

#include "platform/posix/windows_command_line.h"

// Feeds the raw bytes as one command line to each of the three splitters and discards the results,
// so only crashes, hangs or sanitizer reports fail.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    hangarnet::SplitWindowsCommandLine(line);
    hangarnet::SplitProgramName(line);
    hangarnet::SplitWindowsArguments(line);
    return 0;
}
