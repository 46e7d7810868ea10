// Records how the processes of a command look in /proc while they start, for the fixtures of
// the process check (record_proc_fixtures.sh builds and runs it).
//
//   proc_sampler SECONDS OUT_DIR [WATCH_DIR] -- COMMAND [ARGUMENTS...]
//
// Lists the processes that exist, starts the command in a session of its own and then, for
// SECONDS, reads /proc over and over. It follows the processes that were not there at the start
// and belong to the command: in its session, or with the same WINEPREFIX in their environment
// (wineserver and Wine's services leave the session). Each time one shows a new comm or
// cmdline, or ends (state Z or X), its three files are copied to
// OUT_DIR/<microseconds since the start>-<pid>/ and a line is added to OUT_DIR/timeline.txt:
//   <microseconds> <pid> <ppid> <state> <comm> <cmdline with NULs shown as |>
// and when a process has gone from /proc:
//   <microseconds> <pid> 0 - <comm> gone
// With WATCH_DIR, the first appearance of a file "launch-*.txt" in it is added as
//   <microseconds> record <file name>
// Native (not for Windows); build with: cc -O2 -o proc_sampler proc_sampler.c

#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxPids = 4194304, kFileLimit = 8192, kMaxTracked = 4096 };

typedef struct {
    int pid;
    int ours;    // 1 when it belongs to the command, -1 when not, 0 when not yet known
    long round;  // the last pass over /proc that found it
    char comm[256];
    char cmdline[kFileLimit];
    size_t cmdlineLength;
    char state;
} Seen;

static unsigned char* preexisting;
static char prefixEntry[4200];  // "WINEPREFIX=<value>" of this process, or empty
static pid_t session;
static Seen tracked[kMaxTracked];
static int trackedCount;

static long long MicrosecondsSince(const struct timespec* start) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start->tv_sec) * 1000000LL + (now.tv_nsec - start->tv_nsec) / 1000;
}

// Reads up to size bytes; -1 when the file cannot be opened (the process ended).
static ssize_t ReadFile(const char* path, char* buffer, size_t size) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    size_t total = 0;
    while (total < size) {
        ssize_t got = read(fd, buffer + total, size - total);
        if (got <= 0) break;
        total += (size_t)got;
    }
    close(fd);
    return (ssize_t)total;
}

static void WriteFile(const char* path, const char* data, size_t size) {
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (write(fd, data, size) != (ssize_t)size) perror(path);
    close(fd);
}

static Seen* Track(int pid) {
    for (int i = 0; i < trackedCount; ++i)
        if (tracked[i].pid == pid) return &tracked[i];
    if (trackedCount == kMaxTracked) return NULL;
    Seen* seen = &tracked[trackedCount++];
    memset(seen, 0, sizeof *seen);
    seen->pid = pid;
    return seen;
}

static int IsEnded(char state) {
    return state == 'Z' || state == 'X';
}

// Whether a process belongs to the command, from its session or its environment.
static int BelongsToCommand(int pid, int sessionOfProcess) {
    if (pid == session || sessionOfProcess == session) return 1;
    if (!prefixEntry[0]) return -1;
    static char environment[1 << 20];
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/environ", pid);
    ssize_t length = ReadFile(path, environment, sizeof environment);
    const size_t wanted = strlen(prefixEntry) + 1;  // with its terminating NUL
    for (ssize_t at = 0; length > 0 && at < length;) {
        const char* entry = environment + at;
        const size_t entryLength = strnlen(entry, (size_t)(length - at)) + 1;
        if (entryLength == wanted && memcmp(entry, prefixEntry, wanted - 1) == 0) return 1;
        at += (ssize_t)entryLength;
    }
    return -1;
}

static void MarkPreexisting(void) {
    DIR* proc = opendir("/proc");
    struct dirent* entry;
    while (proc && (entry = readdir(proc)) != NULL) {
        int pid = atoi(entry->d_name);
        if (pid > 0 && pid < kMaxPids) preexisting[pid] = 1;
    }
    if (proc) closedir(proc);
}

static void Sample(const struct timespec* start, const char* outDir, FILE* timeline) {
    static long round;
    ++round;
    DIR* proc = opendir("/proc");
    struct dirent* entry;
    while (proc && (entry = readdir(proc)) != NULL) {
        int pid = atoi(entry->d_name);
        if (pid <= 0 || pid >= kMaxPids || preexisting[pid] || pid == getpid()) continue;
        char path[64], comm[256], cmdline[kFileLimit], stat[1024];
        snprintf(path, sizeof path, "/proc/%d/stat", pid);
        ssize_t statLength = ReadFile(path, stat, sizeof stat - 1);
        snprintf(path, sizeof path, "/proc/%d/comm", pid);
        ssize_t commLength = ReadFile(path, comm, sizeof comm - 1);
        snprintf(path, sizeof path, "/proc/%d/cmdline", pid);
        ssize_t cmdlineLength = ReadFile(path, cmdline, sizeof cmdline);
        if (statLength < 0 || commLength < 0 || cmdlineLength < 0) continue;
        stat[statLength] = '\0';
        comm[commLength] = '\0';
        const char* close = strrchr(stat, ')');
        const char state = close && close[1] && close[2] ? close[2] : '?';
        int ppid = 0, group = 0, sessionOfProcess = 0;
        if (close) sscanf(close + 3, "%d %d %d", &ppid, &group, &sessionOfProcess);

        Seen* seen = Track(pid);
        if (!seen) continue;
        if (seen->ours == 0) seen->ours = BelongsToCommand(pid, sessionOfProcess);
        if (seen->ours < 0) continue;
        seen->round = round;
        if (IsEnded(seen->state) == IsEnded(state) && strcmp(seen->comm, comm) == 0 &&
            seen->cmdlineLength == (size_t)cmdlineLength &&
            memcmp(seen->cmdline, cmdline, (size_t)cmdlineLength) == 0) {
            continue;
        }
        seen->state = state;
        strcpy(seen->comm, comm);
        memcpy(seen->cmdline, cmdline, (size_t)cmdlineLength);
        seen->cmdlineLength = (size_t)cmdlineLength;

        const long long at = MicrosecondsSince(start);
        char folder[4096], file[4200];
        snprintf(folder, sizeof folder, "%s/%08lld-%d", outDir, at, pid);
        mkdir(folder, 0755);
        snprintf(file, sizeof file, "%s/comm", folder);
        WriteFile(file, comm, (size_t)commLength);
        snprintf(file, sizeof file, "%s/cmdline", folder);
        WriteFile(file, cmdline, (size_t)cmdlineLength);
        snprintf(file, sizeof file, "%s/stat", folder);
        WriteFile(file, stat, (size_t)statLength);

        if (commLength > 0 && comm[commLength - 1] == '\n') comm[commLength - 1] = '\0';
        fprintf(timeline, "%lld %d %d %c %s ", at, pid, ppid, state, comm);
        for (ssize_t i = 0; i < cmdlineLength; ++i)
            fputc(cmdline[i] == '\0' ? '|' : cmdline[i], timeline);
        fputc('\n', timeline);
    }
    if (proc) closedir(proc);

    // A process that has gone (reaped) is noted once, as state "-".
    for (int i = 0; i < trackedCount; ++i) {
        Seen* seen = &tracked[i];
        if (seen->ours <= 0 || seen->round == round || seen->state == '-') continue;
        seen->state = '-';
        fprintf(timeline, "%lld %d 0 - %s gone\n", MicrosecondsSince(start), seen->pid,
                seen->comm[0] ? strtok(seen->comm, "\n") : "?");
    }
}

static int RecordAppeared(const char* watchDir, char* name, size_t size) {
    DIR* dir = opendir(watchDir);
    struct dirent* entry;
    int found = 0;
    while (dir && !found && (entry = readdir(dir)) != NULL) {
        if (fnmatch("launch-*.txt", entry->d_name, 0) == 0) {
            snprintf(name, size, "%s", entry->d_name);
            found = 1;
        }
    }
    if (dir) closedir(dir);
    return found;
}

int main(int argc, char** argv) {
    int dashes = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            dashes = i;
            break;
        }
    }
    if (dashes < 3 || dashes > 4 || dashes + 1 >= argc) {
        fprintf(stderr, "usage: %s SECONDS OUT_DIR [WATCH_DIR] -- COMMAND [ARGUMENTS...]\n",
                argv[0]);
        return 2;
    }
    const double seconds = atof(argv[1]);
    const char* outDir = argv[2];
    const char* watchDir = dashes == 4 ? argv[3] : NULL;
    preexisting = calloc(kMaxPids, 1);
    if (!preexisting || (mkdir(outDir, 0755) != 0 && errno != EEXIST)) {
        perror(outDir);
        return 1;
    }
    char path[4096];
    snprintf(path, sizeof path, "%s/timeline.txt", outDir);
    FILE* timeline = fopen(path, "w");
    if (!timeline) {
        perror(path);
        return 1;
    }
    MarkPreexisting();
    const char* prefix = getenv("WINEPREFIX");
    if (prefix) snprintf(prefixEntry, sizeof prefixEntry, "WINEPREFIX=%s", prefix);

    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        execvp(argv[dashes + 1], argv + dashes + 1);
        _exit(127);
    }
    session = child;  // the child's setsid makes it the leader of a session of its own
    fprintf(timeline, "0 started %d\n", (int)child);

    int recorded = watchDir == NULL;
    while (MicrosecondsSince(&start) < (long long)(seconds * 1e6)) {
        Sample(&start, outDir, timeline);
        char name[256];
        if (!recorded && RecordAppeared(watchDir, name, sizeof name)) {
            fprintf(timeline, "%lld record %s\n", MicrosecondsSince(&start), name);
            recorded = 1;
        }
        waitpid(child, NULL, WNOHANG);
    }
    fclose(timeline);
    return 0;
}
