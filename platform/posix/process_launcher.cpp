/*
 * Starts a program from a Windows-style command line without a shell. PlanLaunch takes the program
 * name, preferring the known program when the line begins with it, and splits the rest into
 * arguments. It runs .exe programs through the words of the Wine command and others through their
 * resolved Linux path. LaunchCommandLine spawns that argv in a new session with default signal
 * handling, with descriptors from 3 up closed on glibc 2.34 or later. A detached thread then reaps
 * the child.
 */
#include "platform/posix/process_launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/posix/case_fold.h"
#include "platform/posix/windows_command_line.h"
#include "platform/posix/windows_path.h"

// Used as the child's environment when the options carry none.
extern char** environ;

namespace hangarnet {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsWindowsProgram(std::string_view program) {
    const std::size_t sep = program.find_last_of("/\\");
    const std::string_view name = sep == std::string_view::npos ? program : program.substr(sep + 1);
    // The name must be longer than the suffix, so ".exe" alone is not a Windows program, while
    // "C:\IL2\il2fb.EXE" is.
    return name.size() > 4 && EqualsIgnoringCase(name.substr(name.size() - 4), ".exe");
}

ProgramName TakeProgram(std::string_view line, std::string_view knownProgram) {
    // The known program counts only when a blank or the end follows it, so a path with blanks
    // stays one program name.
    if (!knownProgram.empty() && line.substr(0, knownProgram.size()) == knownProgram &&
        (line.size() == knownProgram.size() || IsBlank(line[knownProgram.size()]))) {
        // The min covers a line that is exactly the program, which leaves an empty rest.
        const std::size_t next = std::min(line.size(), knownProgram.size() + 1);
        return ProgramName{std::string(knownProgram), line.substr(next)};
    }
    return SplitProgramName(line);
}

// Waits for one child so that it never stays a zombie.
void ReapInBackground(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            // Retries when a signal interrupts the wait.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child stays a zombie until the client ends; the process
        // check passes over zombies, so nothing misreads it.
    }
}

class SpawnSettings {
  public:
    SpawnSettings() {
        posix_spawnattr_init(&attributes_);
        posix_spawn_file_actions_init(&actions_);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigmask(&attributes_, &none);
        // The child starts with no blocked signals and every resettable signal at its default;
        // SIGKILL and SIGSTOP are left out because they cannot be changed.
        posix_spawnattr_setsigdefault(&attributes_, &all);
        // SETSID puts the child in a new session and process group of its own.
        posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // Every descriptor from 3 up is closed in the child, so it inherits only standard input,
        // output and error.
        posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
#endif
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawnattr_t* attributes() const {
        return &attributes_;
    }
    const posix_spawn_file_actions_t* actions() const {
        return &actions_;
    }

  private:
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
};

}  // namespace

std::vector<std::string> SplitWineCommand(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const std::size_t end = command.find('\'', i + 1);
            const std::size_t stop = end == std::string_view::npos ? command.size() : end;
            word.append(command.substr(i + 1, stop - i - 1));
            // i rests on the closing quote, which the loop's ++i then steps past; an unclosed
            // quote runs to the end.
            i = stop;
        } else if (c == '"') {
            for (++i; i < command.size() && command[i] != '"'; ++i) {
                // Inside double quotes a backslash escapes only a quote, a backslash, $ and a
                // backquote; before anything else it stays.
                if (command[i] == '\\' && i + 1 < command.size() &&
                    std::strchr("\"\\$`", command[i + 1]) != nullptr) {
                    ++i;
                }
                word += command[i];
            }
        } else if (c == '\\' && i + 1 < command.size()) {
            word += command[++i];
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

LaunchPlan PlanLaunch(std::string_view commandLine, const LaunchOptions& options) {
    LaunchPlan plan;
    std::string_view line = commandLine;
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    if (line.empty()) {
        plan.error = "the command line is empty";
        return plan;
    }
    ProgramName program = TakeProgram(line, options.knownProgram);
    if (program.name.empty()) {
        plan.error = "the command line names no program";
        return plan;
    }
    if (program.name.find('\0') != std::string::npos) {
        plan.error = "the program name contains a NUL character";
        return plan;
    }
    std::vector<std::string> arguments = SplitWindowsArguments(program.rest);

    if (IsWindowsProgram(program.name)) {
        plan.argv = SplitWineCommand(options.wineCommand);
        // An empty or blank Wine command falls back to plain wine.
        if (plan.argv.empty()) plan.argv.push_back("wine");
        plan.argv.push_back(std::move(program.name));
    } else {
        ResolvedPath file = ResolveWindowsPath(program.name, {}, options.winePrefix);
        if (!file) {
            plan.error = "cannot start " + program.name + ": " + file.error;
            return plan;
        }
        const bool bareName = program.name.find_first_of("/\\:") == std::string::npos;
        std::error_code ignored;
        // A bare name with no file where it resolves is passed as is, for posix_spawnp to search
        // PATH.
        if (bareName && !std::filesystem::exists(file.path, ignored)) {
            plan.argv.push_back(std::move(program.name));  // searched in PATH when started
        } else {
            plan.argv.push_back(file.path.string());
        }
    }
    for (std::string& argument : arguments)
        plan.argv.push_back(std::move(argument));
    return plan;
}

LaunchResult LaunchCommandLine(std::string_view commandLine, const LaunchOptions& options) {
    LaunchResult result;
    LaunchPlan plan = PlanLaunch(commandLine, options);
    if (!plan.error.empty()) {
        result.error = plan.error;
        return result;
    }
    // Arguments cannot carry a NUL byte through exec; it would silently cut them.
    for (const std::string& word : plan.argv) {
        if (word.find('\0') != std::string::npos) {
            result.error =
                "cannot start " + plan.argv[0] + ": an argument contains a NUL character";
            return result;
        }
    }
    // These pointers point into plan.argv, which must stay alive until the spawn returns.
    std::vector<char*> argv;
    for (std::string& word : plan.argv)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<char*> environment;
    if (options.environment) {
        for (const std::string& entry : *options.environment)
            environment.push_back(const_cast<char*>(entry.c_str()));
        environment.push_back(nullptr);
    }

    SpawnSettings settings;
    pid_t pid = -1;
    // posix_spawnp returns an error number rather than setting errno.
    const int code = posix_spawnp(&pid, argv[0], settings.actions(), settings.attributes(),
                                  argv.data(), options.environment ? environment.data() : environ);
    if (code != 0) {
        result.error =
            "cannot start " + plan.argv[0] + ": " + std::generic_category().message(code);
        return result;
    }
    ReapInBackground(pid);
    result.started = true;
    result.pid = pid;
    return result;
}

}  // namespace hangarnet
