#include "core/settings/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace hangarnet {

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Closes a descriptor and, unless kept, removes the temporary file it was writing.
class TempFile {
  public:
    TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    void Keep() { path_.clear(); }

  private:
    int fd_;
    std::string path_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file a rewrite must replace: the target of a symbolic link, else the path itself.
fs::path ResolveTarget(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    fs::path target = fs::weakly_canonical(path, ec);
    return ec ? path : target;
}

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// mkstemp's six characters.
constexpr std::size_t kTempSuffixLength = 6;

std::string TempPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".";
}

bool IsTempName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kTempSuffixLength || !name.starts_with(prefix)) return false;
    for (const char c : name.substr(prefix.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Creates the temporary file and takes its lock. A sweep of a starting program may have removed
// the file between the two; then the name is gone and another is made.
int MakeLockedTemp(const fs::path& target, std::string& path) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        path = (FolderOf(target) / (TempPrefix(target) + "XXXXXX")).string();
        const int fd = ::mkstemp(path.data());  // created with mode 0600
        if (fd < 0) return -1;
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Removes the temporary file if no writer holds it: the lock is taken first, and the name must
// still be that file once it is held.
bool RemoveIfStale(int folder_fd, const char* name) {
    const int fd = ::openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder_fd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
        removed = ::unlinkat(folder_fd, name, 0) == 0;
    }
    ::close(fd);
    return removed;
}

}  // namespace

WriteError::WriteError(const fs::path& path, std::error_code cause)
    : std::runtime_error("Unable to write to " + path.string() +
                         (cause ? ": " + cause.message() : std::string())),
      cause_(cause) {}

FileBytes ReadFileBytes(const fs::path& path) {
    FileBytes result;
    // Non-blocking so that a FIFO in the file's place cannot hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR: a file stands where a folder of the path should be, so this file is not there.
        result.status =
            errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        result.cause = LastError();
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.status = ReadStatus::Failed;
        result.cause = S_ISDIR(st.st_mode) ? std::error_code(EISDIR, std::generic_category())
                                           : std::error_code(EINVAL, std::generic_category());
        ::close(fd);
        return result;
    }
    result.bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Failed;
            result.cause = LastError();
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        result.bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

void ReplaceFile(const fs::path& path, std::string_view bytes, unsigned new_file_mode,
                 FileMode rule) {
    const fs::path target = ResolveTarget(path);

    mode_t mode = static_cast<mode_t>(new_file_mode);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) throw WriteError(path, {EISDIR, std::generic_category()});
        // The rename below would go through a read-only file; refuse as the file's owner asked.
        if (::access(target.c_str(), W_OK) != 0) throw WriteError(path, LastError());
        if (rule == FileMode::KeepExisting) mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        throw WriteError(path, LastError());
    }

    std::string temp_path;
    const int fd = MakeLockedTemp(target, temp_path);
    if (fd < 0) throw WriteError(path, LastError());
    TempFile temp(fd, temp_path);

    if (!WriteAll(temp.fd(), bytes) || ::fchmod(temp.fd(), mode) != 0 || ::fsync(temp.fd()) != 0)
        throw WriteError(path, LastError());
    // Renamed while still locked, so that no sweep takes it for a leftover; the data is on disk
    // already, and the descriptor closes after.
    if (::rename(temp.path().c_str(), target.c_str()) != 0) throw WriteError(path, LastError());
    temp.Keep();
}

int RemoveStaleTempFiles(const fs::path& path) {
    const fs::path target = ResolveTarget(path);
    const std::string prefix = TempPrefix(target);
    DIR* folder = ::opendir(FolderOf(target).c_str());
    if (folder == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (IsTempName(entry->d_name, prefix) && RemoveIfStale(::dirfd(folder), entry->d_name))
            ++removed;
    }
    ::closedir(folder);
    return removed;
}

}  // namespace hangarnet
