#include "platform/posix/process_check.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/posix/case_fold.h"

namespace fs = std::filesystem;

namespace hangarnet {
namespace {

constexpr std::size_t kCommLength = 15;  // TASK_COMM_LEN less its terminating zero
constexpr std::size_t kReadLimit = 64 * 1024;

// Up to kReadLimit bytes of a file; nothing when it cannot be opened (e.g. the process ended).
std::optional<std::string> ReadSmallFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kReadLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

bool IsProcessFolder(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The state letter of /proc/<pid>/stat: after the last ')' closing the (comm) field.
char ProcessState(const std::string& stat) {
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return '?';
    return stat[close + 2];
}

std::string_view FileNamePart(std::string_view path) {
    const std::size_t sep = path.find_last_of("/\\");
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

// The kernel cuts comm at 15 bytes, possibly inside a UTF-8 character, and folding may change
// that character's lead byte (Р and р differ in it), so a cut character is left out.
std::string_view DropCutCharacter(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto c = static_cast<unsigned char>(text[text.size() - back]);
        if ((c & 0xC0) == 0x80) continue;
        const std::size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return needed > back ? text.substr(0, text.size() - back) : text;
    }
    return text;
}

// Wine's loader and the script that starts it, by their file names.
bool IsWineLoader(std::string_view argument) {
    const std::string_view name = FileNamePart(argument);
    return name == "wine" || name == "wine64" || name == "wine-preloader" ||
           name == "wine64-preloader";
}

// The NUL-separated argument at the front of the rest of a cmdline; the rest moves past it.
std::string_view TakeArgument(std::string_view& rest) {
    const std::size_t end = rest.find('\0');
    const std::string_view argument = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return argument;
}

// The argument that names the program a process runs: the first one, except while Wine's
// loader starts a Windows program. Then the process's arguments are the loader's path (a
// preloader's and the loader's) followed by the program's Windows path, for up to a second
// before the process takes the program's name. Just before, while the "wine" shell script
// runs, the kernel names the process after the script ("wine") and its arguments are the
// shell, the shell's option from the script's first line, the script, then the program.
std::string_view ProgramArgument(std::string_view comm, std::string_view cmdline) {
    std::string_view rest = cmdline;
    const std::string_view first = TakeArgument(rest);
    std::string_view argument = first;
    if (!IsWineLoader(first) && IsWineLoader(comm)) {
        for (int shell_argument = 0; shell_argument < 2 && !rest.empty(); ++shell_argument) {
            argument = TakeArgument(rest);
            if (IsWineLoader(argument)) break;
        }
    }
    if (!IsWineLoader(argument)) return first;
    while (IsWineLoader(argument) && !rest.empty())
        argument = TakeArgument(rest);
    return argument.empty() || IsWineLoader(argument) ? first : argument;
}

}  // namespace

bool ProcessMatches(std::string_view name, std::string_view comm, std::string_view firstArgument) {
    if (name.empty()) return false;
    const std::string wanted = FoldCase(name);
    if (!comm.empty()) {
        if (FoldCase(comm) == wanted) return true;
        if (comm.size() == kCommLength && name.size() > kCommLength &&
            FoldCase(DropCutCharacter(comm)) ==
                FoldCase(DropCutCharacter(name.substr(0, kCommLength)))) {
            return true;
        }
    }
    if (!firstArgument.empty()) {
        if (FoldCase(firstArgument) == wanted) return true;
        if (FoldCase(FileNamePart(firstArgument)) == wanted) return true;
    }
    return false;
}

bool IsProcessRunning(std::string_view executableName, const fs::path& procRoot) {
    if (executableName.empty()) return false;
    std::error_code error;
    fs::directory_iterator it(procRoot, error);
    if (error) return false;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        if (!IsProcessFolder(it->path().filename().string())) continue;
        const fs::path folder = it->path();

        std::optional<std::string> stat = ReadSmallFile(folder / "stat");
        if (stat) {
            const char state = ProcessState(*stat);
            if (state == 'Z' || state == 'X' || state == 'x') continue;
        }
        std::string comm = ReadSmallFile(folder / "comm").value_or(std::string());
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        const std::string cmdline = ReadSmallFile(folder / "cmdline").value_or(std::string());
        if (ProcessMatches(executableName, comm, ProgramArgument(comm, cmdline))) return true;
    }
    return false;
}

}  // namespace hangarnet
