#pragma once
// Runs each benchmark of a program in a process of its own, so that memory one benchmark freed
// (which stays with the process) never flatters the next one's memory figure. Without a
// --benchmark_filter the program starts itself once per benchmark with a filter naming it;
// with one it runs what the filter names, in this process.

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace hangarnet {

// Returns -1 when the caller should run the benchmarks itself (a filter was given), else the
// exit status of the runs (0 when every one succeeded).
inline int RunEachInFreshProcess(int argc, char* argv[], const std::vector<std::string>& names) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_filter", 18) == 0) return -1;
    int status = 0;
    for (const std::string& name : names) {
        std::vector<std::string> args(argv, argv + argc);
        args.push_back("--benchmark_filter=^" + name + "(/|$)");
        std::vector<char*> raw;
        for (std::string& arg : args)
            raw.push_back(arg.data());
        raw.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::execv("/proc/self/exe", raw.data());
            ::_exit(127);
        }
        int child_status = 0;
        if (child < 0 || ::waitpid(child, &child_status, 0) != child || child_status != 0)
            status = 1;
    }
    return status;
}

}  // namespace hangarnet
