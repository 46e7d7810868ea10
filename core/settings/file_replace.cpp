#include "core/settings/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace hangarnet {

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Closes a descriptor and, unless released, removes the temporary file it was writing.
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
    bool Close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }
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

}  // namespace

WriteError::WriteError(const fs::path& path, std::error_code cause)
    : std::runtime_error("Unable to write to " + path.string()), cause_(cause) {}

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

void ReplaceFile(const fs::path& path, std::string_view bytes, unsigned new_file_mode) {
    const fs::path target = ResolveTarget(path);

    mode_t mode = static_cast<mode_t>(new_file_mode);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) throw WriteError(path, {EISDIR, std::generic_category()});
        // The rename below would go through a read-only file; refuse as the file's owner asked.
        if (::access(target.c_str(), W_OK) != 0) throw WriteError(path, LastError());
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        throw WriteError(path, LastError());
    }

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());  // created with mode 0600
    if (fd < 0) throw WriteError(path, LastError());
    TempFile temp(fd, pattern);

    if (!WriteAll(temp.fd(), bytes) || ::fchmod(temp.fd(), mode) != 0 || ::fsync(temp.fd()) != 0 ||
        !temp.Close()) {
        throw WriteError(path, LastError());
    }
    if (::rename(temp.path().c_str(), target.c_str()) != 0) throw WriteError(path, LastError());
    temp.Keep();
}

}  // namespace hangarnet
