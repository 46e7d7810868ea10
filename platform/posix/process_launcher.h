#pragma once
// Starting the simulator from the Windows command line the client composes, without a shell:
// the line is split into arguments by the Windows rules (windows_command_line.h), so text in a
// nick or a room name can only ever be arguments.
//
// The command line is UTF-8 (convert the client's code page text with CodePageConverter first;
// the splitting rules only look at blanks, quotes and backslashes, so the order does not
// matter to them). The program is the command line's first word. A program whose name ends in
// ".exe" (in any case) is started through the "Wine" setting's command, with the program as
// written (Wine finds Windows paths in its prefix itself) and then the arguments; anything else
// is resolved to a native path (windows_path.h) and executed directly, and a bare name that is
// not in the current folder is looked up in PATH. The current folder is inherited, and the
// environment too unless the options give one.
//
// Started processes are detached: they get a session of their own (a Ctrl+C or hang-up meant
// for the client does not reach them), the default action for every signal and an empty signal
// mask, and no open file of the client except standard input, output and error. They are
// reaped by a small thread per process that waits for that one process id, so no zombie stays
// behind, no SIGCHLD handler is installed (Qt's own process handling is left undisturbed) and
// there is no fork in a multi-threaded process.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hangarnet {

struct LaunchOptions {
    // The "Wine" setting: a command of one or more words, split like a POSIX shell splits
    // words (blanks, '...', "...", backslash escapes) but nothing is expanded. Empty means "wine".
    std::string wineCommand = "wine";
    // The simulator path as the client composed it into the line. When the line starts with it,
    // followed by a blank or the end, it is the program even when it holds blanks (an unquoted
    // "C:\Program Files\...\il2.exe"). Otherwise the first word by the Windows rules is.
    std::string knownProgram;
    // The prefix that holds the drive links, for programs started directly.
    std::filesystem::path winePrefix;
    // The started program's environment ("NAME=value" entries); nothing: the client's own.
    std::optional<std::vector<std::string>> environment;
};

struct LaunchPlan {
    std::vector<std::string> argv;  // what is executed: argv[0] is the file, searched in PATH
                                    // when it has no "/"
    std::string error;              // why nothing can be started
};

// What LaunchCommandLine would execute, without starting anything.
LaunchPlan PlanLaunch(std::string_view commandLine, const LaunchOptions& options);

struct LaunchResult {
    bool started = false;
    pid_t pid = -1;
    std::string error;  // e.g. "cannot start wine: No such file or directory"
};

// Starts the command line and returns at once; does not wait for the program.
LaunchResult LaunchCommandLine(std::string_view commandLine, const LaunchOptions& options);

// The words of the "Wine" setting (see LaunchOptions::wineCommand).
std::vector<std::string> SplitWineCommand(std::string_view command);

}  // namespace hangarnet
